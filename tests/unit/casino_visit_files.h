// Small casino directories for the start-up and end-of-visit tests: players written record
// by record, the information file, the configuration.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/casino_files.h"
#include "data/player_record.h"
#include "data_support.h"

namespace visitfiles {

// A player in use in slot `slot`, the name padded to 31.
inline data::PlayerRecord player(int slot, const char* name, const char* nickname, int32_t money,
                                 const char* lastPlayed = "Dec 20 2026") {
    // A caller must give a name of 31 characters or fewer, because it is copied below by its own
    // length with no bound.
    data::PlayerRecord p;
    p.recordNumber = int16_t(slot);
    // Fills the field with blanks first, so that what the name does not cover stays blank. "JEAN
    // ROY" leaves 23 of them.
    std::memset(p.name, ' ', 31);
    std::memcpy(p.name, name, std::strlen(name));
    std::snprintf(p.nickname, sizeof p.nickname, "%s", nickname);
    std::snprintf(p.lastPlayDate, sizeof p.lastPlayDate, "%s", lastPlayed);
    p.graphicsMode = 3;
    p.money = money;
    p.pauseIndex = 1;
    p.spareWord = 1;
    return p;
}

inline void write_players(const std::vector<data::PlayerRecord>& players) {
    std::string bytes;
    // The place in the vector decides the slot in the file, not recordNumber, so players must be
    // passed in slot order with no gaps.
    for (const data::PlayerRecord& p : players) bytes += testdir::bytes_of(p);
    testdir::write_all("CSPLAYER.DAT", bytes);
}

inline std::vector<data::PlayerRecord> read_players() {
    std::string bytes = testdir::read_all("CSPLAYER.DAT");
    std::vector<data::PlayerRecord> players;
    // Stops before a trailing part of a record. With 136-byte records, 322 bytes give two players
    // and the last 50 bytes are ignored.
    for (size_t at = 0; at + data::kPlayerRecordSize <= bytes.size();
         at += data::kPlayerRecordSize) {
        players.push_back(data::decode_player(reinterpret_cast<const uint8_t*>(bytes.data() + at)));
    }
    return players;
}

inline void write_info(const char* lastMaintenance) {
    // A date of 11 characters such as "Jan 15 1989" leaves the twelfth byte as its NUL. One longer
    // than 12 would run past the string.
    std::string bytes(12, '\0');
    std::memcpy(&bytes[0], lastMaintenance, std::strlen(lastMaintenance));
    testdir::write_all("CSINFO.DAT", bytes);
}

inline void write_config(const char* sysop = "SYSOP", const char* bulletin = "BULLET") {
    testdir::write_all("MIRABET.CFG", std::string("Le BBS du Test\r\nMIRABET.DOC\r\n") + bulletin +
                                          "\r\n" + sysop + "\r\nsecret\r\n");
}

inline std::string trimmed(const char* text, size_t size) {
    // strnlen stops at `size`, so a field filled to its end without a NUL is not read beyond.
    std::string s(text, strnlen(text, size));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace visitfiles
