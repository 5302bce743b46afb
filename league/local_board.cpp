/*
 * Collects the board's name and its players from two files in the current directory, turning their
 * CP437 text into UTF-8. Each file is closed before its function returns the data. The name has a
 * fallback, while the player file must open or the whole read fails.
 */
#include "league/local_board.h"

#include <cstdint>
#include <cstring>

#include "data/player_record.h"
#include "data/shared_file.h"
#include "league/league_failure.h"
#include "platform/cp437_text.h"

namespace league {

namespace {

std::string read_bbs_name() {
    data::SharedFile config;
    std::snprintf(config.path, sizeof config.path, "MIRABET.CFG");
    std::string name = "BBS";  // the door's built-in value
    if (!data::open_shared(config, data::kModeRead, 0, 0)) return name;
    char line[255];
    if (data::shared_gets(config, line, sizeof line)) {
        size_t length = std::strcspn(line, "\r\n");
        // The cut comes before the conversion, so the limit counts CP437 bytes; the UTF-8 name can
        // be longer.
        if (length > kMaxBbsName) length = kMaxBbsName;
        name = platform::cp437_to_utf8(line, length);
    }
    close_shared(config);
    return name;
}

}  // namespace

platform::Result<LocalBoard> read_local_board() {
    LocalBoard board;
    board.bbsName = read_bbs_name();
    data::SharedFile players;
    std::snprintf(players.path, sizeof players.path, "CSPLAYER.DAT");
    if (!data::open_shared(players, data::kModeRead, 1, 0))
        return league_failure("cannot open CSPLAYER.DAT in the casino directory");
    uint8_t raw[data::kPlayerRecordSize];
    // A short read ends the loop, so an incomplete last record is left out. The limit counts
    // players kept, not slots read.
    while (board.players.size() < kMaxPlayers &&
           shared_read(players, raw, sizeof raw) == sizeof raw) {
        data::PlayerRecord record = data::decode_player(raw);
        if (record.recordNumber <= 0 || record.brokeFlag < 0) continue;
        LeaguePlayer p;
        p.nickname = platform::cp437_to_utf8(record.nickname, sizeof record.nickname - 1);
        if (p.nickname.empty()) continue;  // nobody could be named in a table
        p.money = record.money;
        // The date can fill all 11 bytes without a terminating null, hence strnlen.
        std::string date(record.lastPlayDate, strnlen(record.lastPlayDate, 11));
        p.lastPlay = date == "Jan 01 1900" || !valid_date_text(date) ? std::string() : date;
        board.players.push_back(std::move(p));
    }
    close_shared(players);
    return board;
}

}  // namespace league
