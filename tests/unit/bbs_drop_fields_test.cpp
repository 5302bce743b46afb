// Field rules of the drop files on byte buffers: lines, numbers, names, BASIC singles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "bbs/drop_fields.h"
#include "bbs/monitor_fields.h"

using namespace bbs;

namespace {

// Collects the bytes as a file reader would, with small default limits that a test can change. A
// last line without its line end is counted too.
DropLines lines_of(const std::string& bytes, int maxLines = 32, int lineChars = 127) {
    DropLines lines(maxLines, lineChars);
    lines.add_all(bytes);
    return lines;
}

TEST(DropLines, CrLfAndLfGiveTheSameFields) {
    // The carriage return stays in the stored line. The fields agree because the number and name
    // readers stop at it, not because the lines are equal.
    const DropLines crlf = lines_of("COM1:\r\n  JEAN\r\nlast");
    const DropLines lf = lines_of("COM1:\n  JEAN\nlast");
    ASSERT_EQ(crlf.count(), 3);
    ASSERT_EQ(lf.count(), 3);
    EXPECT_EQ(leading_number(crlf.line(2)), leading_number(lf.line(2)));
    // 31 characters of name and the closing NUL.
    char a[32], b[32];
    copy_caller_name(a, skip_blanks(crlf.line(2)), 31);
    copy_caller_name(b, skip_blanks(lf.line(2)), 31);
    EXPECT_STREQ(a, b);
    EXPECT_STREQ(crlf.line(3), "last");  // a last line without its line end counts
}

TEST(DropLines, LongLineIsCutAndTheNextKeepsItsNumber) {
    const DropLines lines = lines_of(std::string(5000, 'x') + "\r\nsecond\r\n", 32, 127);
    ASSERT_EQ(lines.count(), 2);
    EXPECT_EQ(std::strlen(lines.line(1)), 127u);
    EXPECT_STREQ(lines.line(2), "second\r");
}

TEST(DropLines, NulAndJunkStayWithinTheLine) {
    // The length 10 is given because the string would otherwise end at the NUL inside the text.
    const DropLines lines = lines_of(std::string("AB\0CD\n\xff\xfe\x01\n", 10));
    ASSERT_EQ(lines.count(), 2);
    // The NUL ends the text a reader sees, so "CD" is lost, yet the line still runs to its line
    // feed and the next one is number 2.
    EXPECT_STREQ(lines.line(1), "AB");
    EXPECT_STREQ(lines.line(2), "\xff\xfe\x01");
    EXPECT_STREQ(lines.line(3), "");  // past the end
    EXPECT_STREQ(lines.line(0), "");
}

TEST(DropLines, StopsAtTheLineLimitAndCountsEmptyFiles) {
    DropLines lines(2, 127);
    const std::string text = "1\n2\n3\n";
    int taken = 0;
    for (char c : text) {
        // Counts the character before it is handed over, so the one that made add return false is
        // included: '1', line feed, '2', line feed.
        ++taken;
        if (!lines.add(c)) break;
    }
    lines.end();
    // Closing after the limit adds no third line.
    EXPECT_EQ(lines.count(), 2);
    EXPECT_EQ(taken, 4);  // reading stops right after the second line end
    // No bytes at all is no line, while a lone line feed is one empty line.
    EXPECT_EQ(lines_of("").count(), 0);
    EXPECT_EQ(lines_of("\n").count(), 1);
}

TEST(LeadingNumber, Table) {
    struct Case {
        const char* text;
        int32_t value;
    };
    // Leading blanks and tabs are skipped and reading stops at the first character that is not a
    // digit, so the fraction of 3600.00 is dropped. A minus sign is no digit and gives 0, and a
    // number too large stays at the 32-bit ceiling.
    const Case cases[] = {
        {"    3600.00\r\n", 3600},
        {"1800", 1800},
        {" \t45\r", 45},
        {"KB\r\n", 0},
        {"", 0},
        {"-5", 0},
        {"12abc", 12},
        {"99999999999999", 2147483647},
    };
    for (const Case& c : cases) EXPECT_EQ(leading_number(c.text), c.value) << c.text;
    // Held at the ceiling; a plain cut to 16 bits would turn 70000 into 4464.
    EXPECT_EQ(saturate16(leading_number("70000")), 32767);
}

TEST(CallerNames, BuiltCutAndPadded) {
    char name[32];
    // The line ends of both parts are dropped, one blank is put between them and the 13 characters
    // are padded to 31.
    join_caller_name(name, "JEAN\r\n", "TREMBLAY\r\n");
    EXPECT_STREQ(name, "JEAN TREMBLAY                  ");
    join_caller_name(name, "Jean", "Jean");  // a writer repeating the first name
    EXPECT_STREQ(name, "Jean Jean                      ");
    // The first part fills the field alone, leaving no room for the blank or the second part.
    join_caller_name(name, std::string(40, 'A').c_str(), "B");
    EXPECT_EQ(std::string(name), std::string(31, 'A'));
    // 30 letters and the blank make 31, so nothing of "BCD" fits.
    join_caller_name(name, std::string(30, 'A').c_str(), "BCD");
    EXPECT_EQ(std::string(name), std::string(30, 'A') + " ");
    join_caller_name(name, "", "");
    EXPECT_EQ(std::string(name), std::string(31, ' '));

    // Takes 27 of the 30 characters, then pads with four blanks.
    copy_caller_name(name, "A NAME OF THIRTY CHARACTERS XX", 27);
    EXPECT_STREQ(name, "A NAME OF THIRTY CHARACTERS    ");
    // A count above the field's size must not write past it: 99 is asked for, 31 are copied.
    copy_caller_name(name, std::string(300, 'Z').c_str(), 99);
    EXPECT_EQ(std::string(name), std::string(31, 'Z'));

    // A field of 31 bytes needs no NUL. When there is one, what follows it is left over and must
    // not reach the name.
    const uint8_t raw[31] = {'J', 'O', 'E', 0, 'x', 'y'};
    raw_caller_name(name, raw);
    EXPECT_STREQ(name, "JOE                            ");
}

TEST(DorinfoSuffix, NodesZeroToThirtyFive) {
    // The digit '0' is a valid suffix for node 0, while the value 0 means that the node has none.
    EXPECT_EQ(dorinfo_suffix(0), '0');
    EXPECT_EQ(dorinfo_suffix(1), '1');
    EXPECT_EQ(dorinfo_suffix(9), '9');
    EXPECT_EQ(dorinfo_suffix(10), 'A');
    EXPECT_EQ(dorinfo_suffix(35), 'Z');
    EXPECT_EQ(dorinfo_suffix(36), 0);
    EXPECT_EQ(dorinfo_suffix(-2), 0);
}

TEST(PasswrdsLine, SecondFieldSelectsThirdGivesMinutes) {
    // Starts at a value no line gives, so the check of 45 proves that it was set.
    int32_t minutes = -1;
    EXPECT_TRUE(passwrds_minutes("SECRET,10,45\r\n", 10, &minutes));
    EXPECT_EQ(minutes, 45);
    // Blanks around the number do not matter and a fourth field is ignored.
    EXPECT_TRUE(passwrds_minutes("X, 10 ,30,EXTRA", 10, &minutes));
    EXPECT_EQ(minutes, 30);
    EXPECT_FALSE(passwrds_minutes("SECRET,20,45", 10, &minutes));
    EXPECT_FALSE(passwrds_minutes("SECRET,10", 10, &minutes));  // no second comma
    // An empty line must not match a wanted level of 0, although an empty text reads as the number
    // 0.
    EXPECT_FALSE(passwrds_minutes("", 0, &minutes));
}

// A BASIC single written by MKS$, built here from its definition.
void mbf_bytes(uint32_t value, uint8_t out[4]) {
    // Counts the bits of value, which must be above 0. For 3600 that is 12: the mantissa becomes
    // 3600 << 12 = 0xE10000, the exponent byte 12 + 128 = 0x8C, and the bytes are 00 00 61 8C.
    int exponent = 0;
    while ((value >> exponent) != 0) ++exponent;
    // Moves the highest set bit to bit 23, as the format expects.
    const uint32_t mantissa = exponent <= 24 ? value << (24 - exponent) : value >> (exponent - 24);
    out[0] = mantissa & 0xFF;
    out[1] = (mantissa >> 8) & 0xFF;
    // The highest bit is always one, so it is not stored; its place holds the sign, 0 for a
    // positive number.
    out[2] = (mantissa >> 16) & 0x7F;
    out[3] = static_cast<uint8_t>(exponent + 128);
}

TEST(BasicSingle, DecodesTimesAndKeepsIntegers) {
    // With the hidden bit the mantissa is 0x8CA000, or 9216000. The exponent byte 0x90 is 144, and
    // 144 - 152 = -8, so it is divided by 256.
    const uint8_t known[4] = {0x00, 0xA0, 0x0C, 0x90};  // 36000
    EXPECT_EQ(mbf_single_to_int(known), 36000);
    const uint8_t one[4] = {0x00, 0x00, 0x00, 0x81};
    EXPECT_EQ(mbf_single_to_int(one), 1);
    for (uint32_t v : {1u, 59u, 3600u, 39600u, 86399u}) {
        uint8_t b[4];
        mbf_bytes(v, b);
        EXPECT_EQ(pcboard12_seconds(b), static_cast<int32_t>(v)) << v;
    }
    const uint8_t zero[4] = {0, 0, 0, 0};
    EXPECT_EQ(pcboard12_seconds(zero), 0);
    // The last byte of a single is its exponent, and 0 there means the number zero. An integer
    // below 16777216 also has 0 there, which covers any second of a day, so the two forms can be
    // told apart.
    const uint8_t integer[4] = {0xA0, 0x8C, 0x00, 0x00};  // 36000 as a 32-bit integer
    EXPECT_EQ(pcboard12_seconds(integer), 36000);
    // The bytes of 36000 with the sign bit set in the third; a negative time counts as 0.
    const uint8_t negative[4] = {0x00, 0xA0, 0x8C, 0x90};  // -36000
    EXPECT_EQ(pcboard12_seconds(negative), 0);
    const uint8_t huge[4] = {0xFF, 0xFF, 0x7F, 0xFF};
    EXPECT_EQ(pcboard12_seconds(huge), 2147483647);
}

TEST(BasicSingle, EveryExponentTruncatesAsTheRealNumber) {
    // mantissa x 2^(exponent - 152), as a double holds it exactly, truncated and capped.
    for (int exponent = 1; exponent <= 255; ++exponent) {
        // The lowest, almost lowest, a middle and the highest mantissa for each exponent, to catch
        // a lost bit or a rounding up.
        for (uint32_t low : {0x000000u, 0x000001u, 0x123456u, 0x7FFFFFu}) {
            const uint8_t b[4] = {static_cast<uint8_t>(low & 0xFF),
                                  static_cast<uint8_t>((low >> 8) & 0xFF),
                                  static_cast<uint8_t>((low >> 16) & 0x7F),
                                  static_cast<uint8_t>(exponent)};
            // Puts the hidden bit back. A double holds 24 bits exactly, so exponent 129 with
            // mantissa 0 is 8388608 / 2^23 = 1 without rounding.
            const double value = std::ldexp(static_cast<double>(low | 0x800000u), exponent - 152);
            // The limit is tested before the conversion, because converting a double outside the
            // range of int32_t is undefined.
            const int32_t expected = value >= 2147483647.0 ? std::numeric_limits<int32_t>::max()
                                                           : static_cast<int32_t>(value);
            EXPECT_EQ(mbf_single_to_int(b), expected) << exponent << " " << low;
        }
    }
}

TEST(NodesLine, Table) {
    struct Case {
        const char* line;
        bool result;
        int16_t port;
    };
    // The port can be set even when the line is refused: "TTY3" leaves 3 and "CO1" leaves 1, so a
    // caller has to look at the result and not at the port. COM0 is refused.
    const Case cases[] = {
        {"COM1\n", true, 1},   {"com2", true, 2},     {"Com9\r\n", true, 9},
        {"LOCAL\n", false, 0}, {"COM0\n", false, 0}, {"TTY3\n", false, 3},
        {"\n", false, 0},      {"CO1", false, 1},
    };
    for (const Case& c : cases) {
        // A new CallerInfo for each line, so a port left by the last one cannot pass for this
        // one's.
        terminal::CallerInfo info;
        EXPECT_EQ(take_nodes_line(c.line, info), c.result) << c.line;
        EXPECT_EQ(info.comPort, c.port) << c.line;
    }
}

TEST(TimeoffFile, LinesAndTheirBuffers) {
    MonitorTimeoff t;
    take_timeoff(lines_of("3600\r\n2\r\n0\r\n0\r\n8\r\n2\r\nC:\\MON extra\r\nnote\r\n", 8, 254), t);
    EXPECT_EQ(t.timeEnd, 3600);
    EXPECT_EQ(t.namesRecord, 2);
    EXPECT_EQ(t.lineFeedNulls, 8);
    EXPECT_EQ(t.graphicsLevel, 2);
    EXPECT_STREQ(t.namesDirectory, "C:\\MON");
    EXPECT_STREQ(t.line8, "note\r");

    // The same structure is filled again: what the file does not give must go back to its default
    // and not keep record 2 and C:\MON.
    take_timeoff(lines_of("7200\n", 8, 254), t);  // only line 1
    EXPECT_EQ(t.timeEnd, 7200);
    EXPECT_EQ(t.namesRecord, -1);
    EXPECT_STREQ(t.namesDirectory, "");

    // The lines may be 254 characters long here, so it is take_timeoff that cuts them to 39 and
    // 54.
    take_timeoff(
        lines_of("1\n1\n0\n0\n0\n0\n" + std::string(200, 'D') + "\n" + std::string(200, 'E') + "\n",
                 8, 254),
        t);
    EXPECT_EQ(std::string(t.namesDirectory), std::string(39, 'D'));
    EXPECT_EQ(std::string(t.line8), std::string(54, 'E'));
}

TEST(NamesDorPath, SeparatorRules) {
    char path[80];
    ASSERT_TRUE(names_dor_path("C:\\MON", path, sizeof path));
    EXPECT_STREQ(path, "C:\\MON\\NAMES.DOR");
    // A directory that already ends in a backslash gets no second one.
    ASSERT_TRUE(names_dor_path("C:\\MON\\", path, sizeof path));
    EXPECT_STREQ(path, "C:\\MON\\NAMES.DOR");
    ASSERT_TRUE(names_dor_path("D:", path, sizeof path));
    EXPECT_STREQ(path, "D:NAMES.DOR");
    // An empty directory means the current one.
    ASSERT_TRUE(names_dor_path("", path, sizeof path));
    EXPECT_STREQ(path, "NAMES.DOR");
    // 75 characters, the backslash and the nine of NAMES.DOR make 85, too many for 80; the answer
    // is false, not a cut path.
    EXPECT_FALSE(names_dor_path(std::string(75, 'x').c_str(), path, sizeof path));
    // Records count from 1 and are 64 bytes long, so record 3 starts at 2 x 64 = 128. Numbers
    // below 1 give -1, which is no offset.
    EXPECT_EQ(names_record_offset(1), 0);
    EXPECT_EQ(names_record_offset(3), 128);
    EXPECT_EQ(names_record_offset(-1), -1);
    EXPECT_EQ(names_record_offset(0), -1);
}

}  // namespace
