#include <gtest/gtest.h>

#include <string>

#include "platform/utf8_codec.h"

namespace {

using platform::Utf8Decoder;

// What the decoder gives for `bytes`, fed one at a time.
std::string decode(Utf8Decoder& d, const std::string& bytes) {
    std::string out;
    for (char c : bytes) {
        int b = d.push(uint8_t(c));
        if (b >= 0) out += char(b);
    }
    return out;
}

TEST(Utf8Codec, DoorBytesGoOutAsTheirGlyphs) {
    struct {
        uint8_t byte;
        const char* utf8;
    } const cases[] = {
        {'A', "A"},      {3, "\u2665"},   {6, "\u2660"},   {130, "\u00e9"},
        {177, "\u2592"}, {201, "\u2554"}, {205, "\u2550"}, {219, "\u2588"},
        {255, "\u00a0"}, {27, "\x1b"},    {13, "\r"},      {10, "\n"},
        {8, "\b"},       {7, "\a"},       {127, "\u2302"}, {16, "\u25ba"},
    };
    for (const auto& c : cases) {
        std::string out;
        platform::cp437_append_utf8(c.byte, out);
        EXPECT_EQ(out, c.utf8) << int(c.byte);
    }
    std::string nul;
    platform::cp437_append_utf8(0, nul);
    EXPECT_EQ(nul, std::string(1, '\0'));
}

TEST(Utf8Codec, TypedCharactersBecomeTheirCp437Byte) {
    struct {
        const char* what;
        std::string in;
        std::string out;
    } const cases[] = {
        {"ASCII", "Jos 1\r", "Jos 1\r"},
        {"accented letters", "Jos\u00e9 Zo\u00eb \u00c7a",
         "Jos\x82 Zo\x89 \x80"
         "a"},
        {"box drawing and shade", "\u2554\u2592", "\xC9\xB1"},
        {"no CP437 form: dropped", "a\u20acb\U0001F600c\u0153d", "abcd"},
        {"combining accent dropped", "e\u0301", "e"},
        {"overlong forms", "\xC0\xAF\xE0\x80\xAF\xF0\x80\x80\xAFx", "x"},
        {"surrogate", "\xED\xA0\x80y", "y"},
        {"past U+10FFFF", "\xF4\x90\x80\x80z", "z"},
        {"stray continuation", "\x80\xBFq", "q"},
        {"lead without its end", "\xC3q\xE2\x95r", "qr"},
        {"bytes never used", "\xF8\xFF\xFEs", "s"},
    };
    for (const auto& c : cases) {
        Utf8Decoder d;
        EXPECT_EQ(decode(d, c.in), c.out) << c.what;
    }
}

TEST(Utf8Codec, ACharacterSplitBetweenReadsIsFinished) {
    Utf8Decoder d;
    EXPECT_EQ(decode(d, "a\xE2"), "a");
    EXPECT_EQ(decode(d, "\x95"), "");
    EXPECT_EQ(decode(d,
                     "\x90"
                     "b"),
              "\xCD"
              "b");
    EXPECT_EQ(decode(d, "\xC3"), "");
    d.reset();
    EXPECT_EQ(decode(d, "\xA9"), "");
}

}  // namespace
