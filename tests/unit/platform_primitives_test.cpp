// The primitives every layer shares: little-endian fields, ASCII case, decimal numbers and
// the ANSI colour digits.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/ansi_colour.h"
#include "platform/ascii.h"
#include "platform/decimal.h"
#include "platform/little_endian.h"

namespace {

using namespace platform;

constexpr int64_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax32 = std::numeric_limits<int32_t>::max();

TEST(LittleEndian, ReadsAndWritesLowByteFirst) {
    struct {
        uint8_t bytes[4];
        int16_t v16;
        int32_t v32;
    } const cases[] = {
        {{0x00, 0x00, 0x00, 0x00}, 0, 0},
        {{0x34, 0x12, 0x78, 0x56}, 0x1234, 0x56781234},
        {{0xFF, 0xFF, 0xFF, 0xFF}, -1, -1},
        {{0x00, 0x80, 0x00, 0x80}, -32768, int32_t(0x80008000u)},
        {{0xFF, 0x7F, 0xFF, 0x7F}, 32767, 0x7FFF7FFF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(le_get16(c.bytes), c.v16);
        EXPECT_EQ(le_get32(c.bytes), c.v32);
        uint8_t out[4] = {0xAA, 0xAA, 0xAA, 0xAA};
        le_put16(out, c.v16);
        EXPECT_EQ(std::memcmp(out, c.bytes, 2), 0);
        EXPECT_EQ(out[2], 0xAA);  // nothing past the field
        le_put32(out, c.v32);
        EXPECT_EQ(std::memcmp(out, c.bytes, 4), 0);
    }
}

TEST(Ascii, OnlyAToZChange) {
    EXPECT_EQ(ascii_upper('a'), 'A');
    EXPECT_EQ(ascii_upper('z'), 'Z');
    EXPECT_EQ(ascii_upper('A'), 'A');
    EXPECT_EQ(ascii_upper('{'), '{');
    EXPECT_EQ(ascii_upper('`'), '`');
    EXPECT_EQ(ascii_upper(char('\x82')), char('\x82'));  // CP437 e acute stays
    EXPECT_EQ(ascii_upper(int('q')), int('Q'));
    EXPECT_EQ(ascii_upper(0x1E1), 0x1E1);
    char out[8];
    EXPECT_STREQ(ascii_upper_copy(out, "ab\x82z", 7), "AB\x82Z");
    EXPECT_STREQ(ascii_upper_copy(out, "abcdefghij", 7), "ABCDEFG");
}

TEST(Ascii, CaseBlindCompares) {
    struct {
        const char* a;
        const char* b;
        size_t size;
        bool text;   // ascii_same_text
        bool bytes;  // ascii_same_bytes
    } const cases[] = {
        {"Jean", "JEAN", 5, true, true},
        {"Jean", "JEAN", 2, true, true},
        {"Jean", "Joan", 4, false, false},
        {"ab\0x", "AB\0y", 4, true, false},  // the text ends at the terminator, bytes go on
        {"ab", "abc", 3, false, false},
        {"\x82t", "\x90T", 2, false, false},  // no case outside a to z
        {"", "", 1, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ascii_same_text(c.a, c.b, c.size), c.text) << c.a << " / " << c.b;
        EXPECT_EQ(ascii_same_bytes(c.a, c.b, c.size), c.bytes) << c.a << " / " << c.b;
    }
    EXPECT_TRUE(ascii_begins_with("com1", "COM"));
    EXPECT_TRUE(ascii_begins_with("Mono", "mono"));
    EXPECT_TRUE(ascii_begins_with("x", ""));
    EXPECT_FALSE(ascii_begins_with("CO", "COM"));
    EXPECT_FALSE(ascii_begins_with("CON1", "COM"));
}

TEST(Decimal, OneSyntaxForEveryReader) {
    struct {
        const char* text;
        DecimalSyntax syntax;
        int64_t value;
    } const cases[] = {
        {"123", kDecimalDigits, 123},
        {" 123", kDecimalDigits, 0},  // fixed fields: no blanks
        {"-5", kDecimalDigits, 0},
        {" \t42x", kDecimalUnsigned, 42},
        {"-42", kDecimalUnsigned, 0},
        {"", kDecimalUnsigned, 0},
        {" -42", kDecimalSigned, -42},
        {"+7", kDecimalSigned, 7},
        {"-", kDecimalSigned, 0},
        {"\n 9", kDecimalSigned, 0},
        {"\n\r\v\f 9", kDecimalCLibrary, 9},
        {"12 34", kDecimalSigned, 12},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decimal_saturating(c.text, c.syntax, kMin32, kMax32), c.value) << c.text;
        int64_t v = -1;
        EXPECT_TRUE(decimal_refusing(c.text, c.syntax, kMin32, kMax32, v)) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    EXPECT_EQ(decimal_saturating(std::string_view("12345", 2), kDecimalDigits, 0, 99), 12);
}

TEST(Decimal, SaturatesOrRefusesOutsideTheRange) {
    struct {
        const char* text;
        int64_t low;
        int64_t high;
        int64_t saturated;
        bool refused;
    } const cases[] = {
        {"2147483647", kMin32, kMax32, kMax32, false},
        {"2147483648", kMin32, kMax32, kMax32, true},
        {"-2147483648", kMin32, kMax32, kMin32, false},
        {"-2147483649", kMin32, kMax32, kMin32, true},
        {"99999999999999999999999999", kMin32, kMax32, kMax32, true},
        {"-99999999999999999999999999", kMin32, kMax32, kMin32, true},
        {"70000", -32768, 32767, 32767, true},
        {"-70000", -32768, 32767, -32768, true},
        {"1073741824", 0, 1 << 30, 1 << 30, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decimal_saturating(c.text, kDecimalSigned, c.low, c.high), c.saturated) << c.text;
        int64_t v = 5;
        EXPECT_EQ(!decimal_refusing(c.text, kDecimalSigned, c.low, c.high, v), c.refused) << c.text;
        if (c.refused) {
            EXPECT_EQ(v, 5) << c.text;  // untouched
        }
    }
}

TEST(AnsiColour, PcColoursToAnsiDigits) {
    const char expected[] = "04261537";
    for (int colour = 0; colour < 16; ++colour) {
        EXPECT_EQ(ansi_colour_digit(colour), expected[colour % 8]) << colour;
    }
}

}  // namespace
