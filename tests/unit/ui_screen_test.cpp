/*
 * Compares, byte for byte, what the ui code prints in its graphics modes, and checks the casino
 * helpers that split and upper-case typed text. A screen test picks a mode, which loads the
 * strings into the shared ui_state().screenStyle, calls a drawing function and reads the fake
 * console's buffer. That style carries over from one load to the next, so the rule string and the
 * unknown mode 7 depend on what was loaded before.
 */
#include <gtest/gtest.h>

#include <string>

#include "casino/door_state.h"
#include "casino/typed_words.h"
#include "data/data_state.h"
#include "data/player_record.h"
#include "games/games_state.h"
#include "support/fake_host.h"
#include "support/installed_door.h"
#include "terminal/caller_info.h"
#include "terminal/terminal_state.h"
#include "ui/header.h"
#include "ui/line_events.h"
#include "ui/screen_style.h"

using namespace games;
using namespace ui;

namespace {

class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        terminal::terminal_state().callerInfo.graphicsLevel = 2;
        visit_records().currentPlayer = data::PlayerRecord{};
    }
    // Sets the mode in two places that have to agree: the drawing functions get the player's
    // number as an argument and take their strings from the loaded style.
    void mode(int m) {
        visit_records().currentPlayer.graphicsMode = int16_t(m);
        load_screen_style(ui_state().screenStyle, m);
    }
    std::string& out() { return host->console_.written; }
    fake::ScopedFakeHost host;
};

TEST_F(ScreenTest, StyleStringsByMode) {
    mode(0);
    // The final code moves the cursor two columns back, from behind the closing bracket onto the
    // mark itself.
    EXPECT_STREQ(ui_state().screenStyle.markerSelected, "\033[1m[x]\033[2D");
    EXPECT_STREQ(ui_state().screenStyle.fgColour[3], "\033[0m");
    EXPECT_STREQ(ui_state().screenStyle.fgColour[12], "\033[1m");
    EXPECT_EQ(std::string(ui_state().screenStyle.horizontalRule), std::string(78, '-'));
    EXPECT_STREQ(ui_state().screenStyle.bgColour[8], "");
    mode(3);
    EXPECT_STREQ(ui_state().screenStyle.markerSelected, "\033[1m[\x04]\033[2D");
    EXPECT_STREQ(ui_state().screenStyle.markerEmpty, "\033[0m[ ]\033[2D");
    // The index uses the PC colour order, with 8 added for bright, and the string the ANSI order:
    // 9 is bright blue, code 34, and 4 below is dark red, code 31.
    EXPECT_STREQ(ui_state().screenStyle.fgColour[9], "\033[1;34m");
    EXPECT_STREQ(ui_state().screenStyle.fgColour[15], "\033[1;37m");
    EXPECT_STREQ(ui_state().screenStyle.fgColour[4], "\033[0;31m");
    EXPECT_STREQ(ui_state().screenStyle.bgColour[1], "\033[0;30;44m");
    EXPECT_STREQ(ui_state().screenStyle.bgColour[8], "\033[1;37;40m");
    EXPECT_STREQ(ui_state().screenStyle.bgColour[16], "\033[30m");
    // Entries 16 and 20 change just the foreground: 20 is 16 + 4, so red, code 31.
    EXPECT_STREQ(ui_state().screenStyle.bgColour[20], "\033[31m");
    // Loading mode 3 after mode 0 keeps the hyphens until the rule is put back.
    EXPECT_EQ(std::string(ui_state().screenStyle.horizontalRule), std::string(78, '-'));
    restore_line_drawing_rule(ui_state().screenStyle);
    EXPECT_EQ(std::string(ui_state().screenStyle.horizontalRule), std::string(78, '\xC4'));
}

TEST_F(ScreenTest, UnknownModeChangesNothing) {
    mode(1);
    load_screen_style(ui_state().screenStyle, 7);
    EXPECT_STREQ(ui_state().screenStyle.markerSelected, "\033[1m[x]\033[2D");
}

TEST_F(ScreenTest, HeaderColoursInMode3) {
    mode(3);
    draw_header(ui_state().screenStyle, visit_records().currentPlayer.graphicsMode, 4);
    // Searching backwards from position 0 can match only at the start, so this tests how the
    // output begins.
    EXPECT_EQ(out().rfind("\033[2J\033[H\033[0;31m\xC9", 0), 0u);
    EXPECT_NE(out().find("\xBA" + std::string(22, ' ') +
                         "\033[1;37mC A S I N O   de   T O L V A N E"
                         "\033[0;31m" +
                         std::string(23, ' ') + "\xBA\r\n"),
              std::string::npos);
    out().clear();
    draw_header(ui_state().screenStyle, visit_records().currentPlayer.graphicsMode, 6);
    // The header doesn't take colour 6 as the dark shade but as bright yellow. Likewise colour 1
    // comes out as 1;34, the string at index 9 above, while 4 stays dark.
    EXPECT_EQ(out().rfind("\033[2J\033[H\033[1;33m", 0), 0u);
}

TEST_F(ScreenTest, HeaderInPlainModeIs79Wide) {
    mode(0);
    draw_header(ui_state().screenStyle, visit_records().currentPlayer.graphicsMode, 6);
    const std::string rule(79, '=');
    // 24 blanks, the 32 characters of the title and 23 blanks make up the 79 columns. The colour
    // argument leaves no trace in this mode, which has just bold and normal.
    EXPECT_EQ(out(), "\033[2J\033[H\033[1m" + rule + "\r\n" + std::string(24, ' ') +
                         "C A S I N O   de   T O L V A N E" + std::string(23, ' ') + "\r\n" + rule +
                         "\r\n\r\n\033[0m");
}

TEST_F(ScreenTest, HeaderBytesInEachMode) {
    const std::string title = "C A S I N O   de   T O L V A N E";
    const std::string plain = "\033[1m" + std::string(79, '=') + "\r\n" + std::string(24, ' ') +
                              title + std::string(23, ' ') + "\r\n" + std::string(79, '=') +
                              "\r\n\r\n\033[0m";
    const std::string top = "\xC9" + std::string(77, '\xCD') + "\xBB\r\n";
    const std::string bottom = "\xC8" + std::string(77, '\xCD') + "\xBC\r\n\r\n";
    struct Case {
        int mode;
        int colour;
        // The framed modes fill 77 columns between the borders, but mode 2 sets 23 blanks before
        // the title and 22 after it, and mode 3 the reverse.
        std::string bytes;  // after the clearing
    };
    const Case cases[] = {
        {0, 3, plain},
        {1, 5, plain},
        {2, 4,
         "\033[1m" + top + "\xBA" + std::string(23, ' ') + title + std::string(22, ' ') +
             "\xBA\r\n" + bottom + "\033[0m"},
        {3, 1,
         "\033[1;34m" + top + "\xBA" + std::string(22, ' ') + "\033[1;37m" + title + "\033[1;34m" +
             std::string(23, ' ') + "\xBA\r\n" + bottom + "\033[0;37m"},
        {7, 6, ""},
    };
    for (const Case& c : cases) {
        // For mode 7 the style of the case before stays loaded and just the player's number
        // changes, and then nothing follows the clearing.
        mode(c.mode);
        out().clear();
        draw_header(ui_state().screenStyle, visit_records().currentPlayer.graphicsMode, c.colour);
        EXPECT_EQ(out(), "\033[2J\033[H" + c.bytes) << "mode " << c.mode;
    }
}

TEST_F(ScreenTest, GameScreenRuleAndPlayArea) {
    mode(3);
    // Needed because an earlier mode 0 load leaves hyphens in the shared style, and loading mode 3
    // does not replace them.
    restore_line_drawing_rule(ui_state().screenStyle);
    draw_game_screen(ui_state().screenStyle, visit_records().currentPlayer.graphicsMode, 4);
    const std::string rule = "\033[0;31m\033[22;2H" + std::string(78, '\xC4') + "\033[0;37m";
    // A shorter output would make the subtraction below wrap round and substr throw, so the test
    // stops here instead.
    ASSERT_GE(out().size(), rule.size());
    EXPECT_EQ(out().substr(out().size() - rule.size()), rule);
    out().clear();
    clear_play_area(ui_state().screenStyle);
    std::string rows;
    // Clears rows 6 to 21 one at a time, which keeps the header above and the rule on row 22.
    for (int row = 6; row <= 21; ++row) rows += "\033[" + std::to_string(row) + ";1H\033[K";
    EXPECT_EQ(out(), rows + "\033[0;37m");
    // Without ANSI the caller's screen gets no clearing, only the colour string.
    terminal::terminal_state().callerInfo.graphicsLevel = 0;
    out().clear();
    clear_play_area(ui_state().screenStyle);
    EXPECT_EQ(out(), "\033[0;37m");
}

TEST_F(ScreenTest, LineEventMessages) {
    struct Case {
        const char* token;
        // The key code for the same event as the token. 0 means that there is none, and the second
        // pass skips the case.
        int code;
        bool visitEnds;
        const char* message;
        int64_t pauseMs;
    };
    const Case cases[] = {
        {"~NO_CARRIER", -1, true, "Erreur - Pas de ligne, Fin de la Partie!!!\a", 4000},
        {"~NOT_ACTIVE", -2, true, "Erreur - Pas de ligne, Fin de la Partie!!!\a", 4000},
        {"~TIME_WARNING", -3, false, "ATTENTION - Il reste 5 minutes a la Partie!!!\a", 5000},
        {"~TIMEOUT", -4, true, "Desolee - Il ne vous reste plus de temps!!!\a", 4000},
        {"~TIMEOUT ", 0, false, "", 0},
        {"~timeout", 0, false, "", 0},
    };
    for (const Case& c : cases) {
        for (int byCode = 0; byCode < 2; ++byCode) {
            if (byCode == 1 && c.code == 0) continue;
            out().clear();
            int64_t start = host->clock_.ms;
            bool visitEnds = byCode ? show_key_event(c.code) : show_line_event(c.token);
            // Of the four events only the time warning lets the visit go on. A token must match
            // exactly, so a trailing blank or lower case makes it no event.
            EXPECT_EQ(visitEnds, c.visitEnds) << c.token;
            // The cursor is moved below the rule even for a token that is not an event.
            EXPECT_EQ(out().substr(0, 7), "\033[23;2H") << c.token;
            EXPECT_EQ(out().substr(7, std::string(c.message).size()), c.message) << c.token;
            EXPECT_NEAR(double(host->clock_.ms - start), double(c.pauseMs), 1000.0) << c.token;
        }
    }
}

TEST_F(ScreenTest, SplitWords) {
    casino::TypedWords words;
    casino::split_words(words, "  n  oui");
    EXPECT_STREQ(words.answerWords[0], "n");
    EXPECT_STREQ(words.answerWords[1], "oui");
    EXPECT_STREQ(words.answerWords[2], "");
    // An underscore stands for a blank inside one word. The tab separates words, and the carriage
    // return ends the text, so the y is never read.
    casino::split_words(words, "Jean_Paul\tx\r\ny");
    EXPECT_STREQ(words.answerWords[0], "Jean Paul");
    EXPECT_STREQ(words.answerWords[1], "x");
    EXPECT_STREQ(words.answerWords[2], "");
    casino::split_words(words, std::string(40, 'a').c_str());
    // A word holds at most 31 characters. The rest is not dropped but starts the next word: 40 =
    // 31 + 9.
    EXPECT_EQ(std::string(words.answerWords[0]), std::string(31, 'a'));
    EXPECT_EQ(std::string(words.answerWords[1]), std::string(9, 'a'));
}

TEST_F(ScreenTest, UpperCopiesAreTwoBuffers) {
    casino::TypedWords words;
    char* a = casino::upper_copy_a(words, "Jean-luc e");
    char* b = casino::upper_copy_b(words, "jean-LUC E");
    EXPECT_STREQ(a, "JEAN-LUC E");
    EXPECT_STREQ(a, b);
    // Compares the addresses, not the text. With a single buffer the second call would overwrite
    // the first result, and comparing two typed names would find them equal every time.
    EXPECT_NE(a, b);
    // The buffers hold 127 characters: a longer text is cut, never written past them.
    EXPECT_EQ(std::string(casino::upper_copy_a(words, std::string(200, 'z').c_str())),
              std::string(127, 'Z'));
    EXPECT_STREQ(casino::upper_copy_b(words, "\x82t\xE9"), "\x82T\xE9");  // only a to z change
}

}  // namespace
