#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/ansi_tracker.h"

namespace {

using platform::AnsiTracker;

// Pushes `bytes` into a tracker; what the terminal would get lands in `out`.
std::string push(AnsiTracker& t, const std::string& bytes) {
    std::string out;
    for (char c : bytes) t.write(uint8_t(c), out);
    return out;
}

std::pair<int, int> cursor(const AnsiTracker& t) {
    return {t.column(), t.row()};
}

TEST(AnsiTrackerTest, CursorFollowsTextAndSequences) {
    struct {
        std::string bytes;
        int col, row;
    } const cases[] = {
        {"abc", 3, 0},
        {"abc\r", 0, 0},
        {"ab\r\ncd", 2, 1},
        {"abc\b", 2, 0},
        {"\033[5;10H", 9, 4},
        {"\033[5;10f", 9, 4},
        {"\033[99;99H", 79, 24},
        {"\033[10;10H\033[2A\033[3C", 12, 7},
        {"\033[20;1H\033[9B", 0, 23},  // down stops at the bottom of the window
        {std::string(80, 'x'), 79, 0},
        {std::string(81, 'x'), 1, 1},
        {"\033[2J", 0, 0},
        {"\ta", 9, 0},
        {"\033[1;31mab\033[0m", 2, 0},
        {"\033[?25lab", 2, 0},  // private sequences pass without moving anything
    };
    for (const auto& c : cases) {
        AnsiTracker t(false);
        push(t, c.bytes);
        EXPECT_EQ(cursor(t), std::make_pair(c.col, c.row)) << c.bytes;
    }
}

TEST(AnsiTrackerTest, BytesPassAsSentButTheSavedCursorAndTheClear) {
    struct {
        std::string bytes;
        std::string out;
    } const cases[] = {
        {"ab\033[1;31mc", "ab\033[1;31mc"},
        {"\033[3;4H\033[sab\033[u", "\033[3;4Hab\033[3;4H"},
        {"\033[2J", "\033[2J\033[H"},  // the DOS console homes the cursor
        {std::string("a\0b", 3), "ab"},
        {"\033x", ""},            // an escape of its own: dropped
        {"\033[12\x01", "\x01"},  // a sequence cut by a control byte: not sent
    };
    for (const auto& c : cases) {
        AnsiTracker t(false);
        EXPECT_EQ(push(t, c.bytes), c.out) << c.bytes;
    }
}

TEST(AnsiTrackerTest, OnlySequencesKnownToBeHarmlessReachTheTerminal) {
    struct {
        const char* what;
        std::string bytes;
        std::string out;
    } const cases[] = {
        {"clipboard write (OSC 52), BEL-ended", "a\033]52;c;aGk=\ab", "ab"},
        {"title (OSC 0), ST-ended", "a\033]0;pwned\033\\b", "ab"},
        {"device control string", "a\033P+q544e\033\\b", "ab"},
        {"a string cancelled by CAN",
         "a\033]2;x\x18"
         "b",
         "ab"},
        {"a string ended by another escape", "\033]0;x\033[1mb", "\033[1mb"},
        {"full reset", "a\033cb", "ab"},
        {"saved cursor of the terminal", "\0337\0338", ""},
        {"character set designation", "\033(0q\033(B", "q"},
        {"scroll region", "\033[5;10r", ""},
        {"private modes", "\033[?1049h\033[?1000h\033[?25l", ""},
        {"status and cursor reports", "\033[6n\033[5n\033[c\033[>c", ""},
        {"window operations", "\033[21t", ""},
        {"insert and delete lines", "\033[5L\033[M", ""},
        {"an intermediate byte", "\033[2 q", ""},
        {"scroll-back erase", "\033[3J", ""},
        {"shift out and shift in",
         "a\x0e\x0f"
         "b",
         "ab"},
        {"a sequence past the longest kept", "\033[" + std::string(40, '1') + "mX", "X"},
        {"cursor moves, erases, colours", "\033[2;3H\033[A\033[2C\033[K\033[1J\033[0;1;33m",
         "\033[2;3H\033[A\033[2C\033[K\033[1J\033[0;1;33m"},
        {"the card suits", "\x03\x04\x05\x06", "\x03\x04\x05\x06"},
    };
    for (const auto& c : cases) {
        AnsiTracker t(false);
        EXPECT_EQ(push(t, c.bytes), c.out) << c.what;
    }
}

TEST(AnsiTrackerTest, OutsideTextIsShownAsTheGlyphsOfItsBytes) {
    AnsiTracker utf8(true);
    std::string out;
    for (char ch : std::string("\033]0;x\a\x0e\x7f", 8)) utf8.write_glyph(uint8_t(ch), out);
    EXPECT_EQ(out, "\u2190]0;x\u2022\u266b\u2302");
    EXPECT_EQ(utf8.column(), 8);

    AnsiTracker raw(false);
    out.clear();
    push(raw, "\033[1");  // left unfinished by the program: dropped
    for (char ch : std::string("\033c\x9b\xc9")) raw.write_glyph(uint8_t(ch), out);
    EXPECT_EQ(out, "?c?\xc9");
    EXPECT_EQ(raw.column(), 4);
    EXPECT_EQ(push(raw, "m"), "m");  // text, not the end of a sequence
}

TEST(AnsiTrackerTest, Cp437AsUtf8OnlyWhereTheTerminalWantsIt) {
    AnsiTracker raw(false);
    EXPECT_EQ(push(raw, "\xc9\xcd"), "\xc9\xcd");
    AnsiTracker utf8(true);
    EXPECT_EQ(push(utf8, "\xc9\xcd"), "\u2554\u2550");
    EXPECT_EQ(cursor(utf8), std::make_pair(2, 0));
}

TEST(AnsiTrackerTest, AttributesInForce) {
    AnsiTracker t(false);
    EXPECT_EQ(t.attributes(), "\033[0m");
    push(t, "\033[1;31;44m");
    EXPECT_EQ(t.attributes(), "\033[0;1;31;44m");
    push(t, "\033[22;39m\033[38;5;200m");
    EXPECT_EQ(t.attributes(), "\033[0;38;5;200;44m");
    push(t, "\033[m");
    EXPECT_EQ(t.attributes(), "\033[0m");
}

TEST(AnsiTrackerTest, EachColourAndAttributeParameter) {
    struct {
        const char* what;
        std::string sent;
        std::string inForce;
    } const cases[] = {
        {"every attribute set", "\033[1;2;3;4;5;7;8m", "\033[0;1;2;3;4;5;7;8m"},
        {"rapid blink is blink", "\033[6m", "\033[0;5m"},
        {"21 clears bold and faint", "\033[1;2;3m\033[21m", "\033[0;3m"},
        {"22 clears bold and faint", "\033[1;2;3m\033[22m", "\033[0;3m"},
        {"each attribute cleared", "\033[1;3;4;5;7;8m\033[23;24;25;27;28m", "\033[0;1m"},
        {"default foreground", "\033[31;41m\033[39m", "\033[0;41m"},
        {"default background", "\033[31;41m\033[49m", "\033[0;31m"},
        {"the ends of the colour ranges", "\033[30;40m\033[37;47m", "\033[0;37;47m"},
        {"bright colours", "\033[90;100m\033[97;107m", "\033[0;97;107m"},
        {"past the colour ranges", "\033[36;46;38;5;1m\033[29;50;98;108m", "\033[0;38;5;1;46m"},
        {"a reset among parameters", "\033[1;31;0;4m", "\033[0;4m"},
        {"an empty field is a reset", "\033[1m\033[;3m", "\033[0;3m"},
        {"256 colours", "\033[38;5;200;48;5;17m", "\033[0;38;5;200;48;5;17m"},
        {"direct colour, then an attribute", "\033[48;2;1;2;3;4m", "\033[0;4;48;2;1;2;3m"},
        {"colons as separators", "\033[38:5:9m", "\033[0;38;5;9m"},
        {"an extended colour cut short", "\033[38;2;1m", "\033[0;38;2;1m"},
        {"an extended colour of no kind", "\033[38;7;1m", "\033[0;1;7;38m"},
        {"an extended colour alone", "\033[48m", "\033[0;48m"},
        {"a number too large", "\033[99999m", "\033[0m"},
    };
    for (const auto& c : cases) {
        AnsiTracker t(false);
        push(t, c.sent);
        EXPECT_EQ(t.attributes(), c.inForce) << c.what;
    }
}

TEST(AnsiTrackerTest, LineFeedOnTheLastRowIsTheTerminalsOwnScroll) {
    AnsiTracker t(false);
    push(t, "\033[24;1H\n");
    EXPECT_TRUE(t.take_line_feed_scroll());
    EXPECT_FALSE(t.take_line_feed_scroll());  // read once
    push(t, "\033[10;1H\n");
    EXPECT_FALSE(t.take_line_feed_scroll());
    push(t, "\033[24;1H\nx");  // a byte after the line feed
    EXPECT_FALSE(t.take_line_feed_scroll());
}

TEST(AnsiTrackerTest, CursorSetByTheProgramIsClamped) {
    AnsiTracker t(false);
    t.set_cursor(-3, 40);
    EXPECT_EQ(cursor(t), std::make_pair(0, 24));
    push(t, "ab");
    t.home();
    EXPECT_EQ(cursor(t), std::make_pair(0, 0));
}

}  // namespace
