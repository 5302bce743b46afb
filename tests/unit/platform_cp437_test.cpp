#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"

namespace {

using platform::append_utf8;
using platform::cp437_glyph;
using platform::cp437_to_unicode;

TEST(Cp437, Glyphs) {
    struct {
        uint8_t byte;
        char32_t cp;
    } const cases[] = {
        {1, U'\u263A'},   {2, U'\u263B'},   {3, U'\u2665'},   {4, U'\u2666'},
        {5, U'\u2663'},   {6, U'\u2660'},   {'A', U'A'},      {127, U'\u2302'},
        {130, U'\u00E9'}, {177, U'\u2592'}, {179, U'\u2502'}, {196, U'\u2500'},
        {201, U'\u2554'}, {205, U'\u2550'}, {219, U'\u2588'}, {255, U'\u00A0'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cp437_to_unicode(c.byte), c.cp) << int(c.byte);
        EXPECT_EQ(cp437_glyph(c.byte), c.cp) << int(c.byte);
    }
}

TEST(Cp437, ControlsStayControlsInTextButHaveGlyphsInCells) {
    for (uint8_t b : {0, 7, 8, 9, 10, 11, 12, 13, 27}) EXPECT_EQ(cp437_to_unicode(b), b);
    EXPECT_EQ(cp437_glyph(0), U' ');
    EXPECT_EQ(cp437_glyph(7), U'\u2022');
    EXPECT_EQ(cp437_glyph(13), U'\u266A');
    EXPECT_EQ(cp437_glyph(27), U'\u2190');
}

TEST(Cp437, Utf8) {
    std::string s;
    for (char32_t cp : {U'A', U'\u00E9', U'\u2554', U'\U0001F0A1'}) append_utf8(s, cp);
    EXPECT_EQ(s, "A\xC3\xA9\xE2\x95\x94\xF0\x9F\x82\xA1");
}

}  // namespace
