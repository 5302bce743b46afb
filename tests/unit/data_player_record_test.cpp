/*
 * Pins the stored form of a player record: the offset and byte order of its fields, the round trip
 * through encoding and decoding, and the ending of damaged texts. The first two tests start from
 * one sample whose bytes are stored by bytes_of.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/player_record.h"
#include "data_support.h"

namespace {

using testdir::bytes_of;

// Multi-byte values such as 0x0102 and 0x01020304 have different bytes, so a swapped order shows
// up in the comparison.
data::PlayerRecord sample() {
    data::PlayerRecord r;
    r.recordNumber = 0x0102;
    // Copies the 31 characters without a NUL; the layout test expects a zero as the 32nd byte of
    // the field.
    std::memcpy(r.name, "JEAN TREMBLAY                  ", 31);
    std::strcpy(r.nickname, "Le Chanceux");
    std::strcpy(r.lastPlayDate, "Dec 22 2026");
    std::memcpy(r.unused, "\x11\x22\x33\x44", 4);
    r.secondsToday = 0x01020304;
    r.visitsToday = 3;
    r.graphicsMode = 2;
    r.money = -1;
    r.brokeFlag = -1;
    r.pauseIndex = 4;
    r.spareWord = 1;
    // Gives 0x10 for the first counter and 0x90 for the ninth, which lies at 100 + 8 * 4 = 132.
    for (int i = 0; i < 9; ++i) r.spareCounters[i] = 0x10 * (i + 1);
    return r;
}

TEST(PlayerRecord, FieldsLieAtTheirOffsetsLittleEndian) {
    std::string b = bytes_of(sample());
    struct Row {
        size_t offset;
        std::string bytes;
    } rows[] = {
        {0, std::string("\x02\x01", 2)},
        {2, std::string("JEAN TREMBLAY                  \0", 32)},
        {34, std::string("Le Chanceux\0", 12)},
        {66, std::string("Dec 22 2026\0", 12)},
        {78, "\x11\x22\x33\x44"},
        {82, "\x04\x03\x02\x01"},
        {86, std::string("\x03\x00", 2)},
        {88, std::string("\x02\x00", 2)},
        {90, "\xFF\xFF\xFF\xFF"},
        {94, "\xFF\xFF"},
        {96, std::string("\x04\x00", 2)},
        {98, std::string("\x01\x00", 2)},
        {100, std::string("\x10\x00\x00\x00", 4)},
        {132, std::string("\x90\x00\x00\x00", 4)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.offset);
        EXPECT_EQ(b.substr(row.offset, row.bytes.size()), row.bytes);
    }
}

TEST(PlayerRecord, RecordReadsBackByteForByte) {
    std::string b = bytes_of(sample());
    data::PlayerRecord back = data::decode_player(reinterpret_cast<const uint8_t*>(b.data()));
    EXPECT_EQ(back.recordNumber, 0x0102);
    EXPECT_EQ(back.money, -1);
    EXPECT_EQ(back.brokeFlag, -1);
    EXPECT_EQ(back.secondsToday, 0x01020304);
    EXPECT_EQ(back.spareCounters[8], 0x90);
    EXPECT_STREQ(back.nickname, "Le Chanceux");
    EXPECT_EQ(bytes_of(back), b);

    // Large and negative values of every width survive.
    data::PlayerRecord r = sample();
    r.recordNumber = -32768;
    r.money = 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest value has no
    // literal of its own.
    r.secondsToday = -2147483647 - 1;
    EXPECT_EQ(bytes_of(data::decode_player(reinterpret_cast<const uint8_t*>(bytes_of(r).data()))),
              bytes_of(r));
}

TEST(PlayerRecord, TextsOfADamagedRecordEndInsideTheirFields) {
    uint8_t raw[data::kPlayerRecordSize];
    // Leaves no NUL anywhere, so decoding has to end each text itself: 31 characters in a field of
    // 32 bytes, 11 in one of 12.
    std::memset(raw, 'Z', sizeof raw);
    data::PlayerRecord r = data::decode_player(raw);
    EXPECT_EQ(std::strlen(r.name), 31u);
    EXPECT_EQ(std::strlen(r.nickname), 31u);
    EXPECT_EQ(std::strlen(r.lastPlayDate), 11u);
    EXPECT_EQ(r.recordNumber, 0x5A5A);
}

}  // namespace
