/*
 * Drives the pause menu and the graphics menu with typed keys and checks both what they store and
 * what the caller sees. The bytes sent are replayed into a simulated screen, so most checks read
 * text at a column and row instead of comparing escape sequences. Both menus work directly on the
 * current player and the shared screen style, which the fixture resets around each test. They
 * return false once a choice is made and true when silence or a lost line ends them, and in that
 * case nothing may be stored.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "casino/settings_menus.h"
#include "data/data_state.h"
#include "data/player_record.h"
#include "games/games_state.h"
#include "support/fake_host.h"
#include "support/installed_door.h"
#include "support/occurrences.h"
#include "terminal/caller_info.h"
#include "terminal/terminal_state.h"
#include "terminal/time_routines.h"
#include "ui/screen_style.h"
#include "unit/games_fixture.h"

using namespace games;

namespace {

// The titles are 43 and 45 columns wide, and the checks of the separator under them use these
// widths.
const char* const kPauseTitle = "C H A N G E M E N T   D E   L A   P A U S E";
const char* const kGraphicsTitle = "C H A N G E M E N T   D U   G R A P H I Q U E";
const char* const kHeaderTitle = "C A S I N O   de   T O L V A N E";
const char* const kIdleMessage = "Erreur - Pas de ligne, Fin de la Partie!!!";
const char* const kWarningMessage = "ATTENTION - Il reste 5 minutes a la Partie!!!";

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        games_test::seat_caller();
        visit_records().currentPlayer = data::PlayerRecord{};
        mode(0);
    }
    // The style outlives the test. Mode 0 leaves hyphens in the horizontal rule, so the line
    // drawing is put back after the load, not before.
    void TearDown() override {
        visit_records().currentPlayer = data::PlayerRecord{};
        ui::load_screen_style(ui_state().screenStyle, 0);
        ui::restore_line_drawing_rule(ui_state().screenStyle);
    }
    // Sets the player's mode and the loaded style together, since the menus use both. Modes 2 and
    // 3 also need the rule restored, as an earlier plain mode may have left hyphens in it.
    void mode(int m) {
        visit_records().currentPlayer.graphicsMode = int16_t(m);
        ui::load_screen_style(ui_state().screenStyle, m);
        if (m >= 2) ui::restore_line_drawing_rule(ui_state().screenStyle);
    }
    std::string& sent() { return host->line_.sent; }
    // Replays everything sent since the string was last cleared into a new screen, so it shows the
    // final state, with overwritten text gone.
    games_test::Screen screen() {
        games_test::Screen s;
        s.feed(sent());
        return s;
    }
    // The screen as it was before the last clearing (the menu, before a choice of mode
    // redrew the header).
    games_test::Screen screen_before_last_clear() {
        games_test::Screen s;
        // Cuts the output just before the last clear-screen sequence. If there is none, rfind
        // gives npos and the whole output is replayed.
        s.feed(sent().substr(0, sent().rfind("\033[2J")));
        return s;
    }
    size_t count(const std::string& text) { return fake::occurrences(sent(), text); }

    fake::ScopedFakeHost host;
};

// The menu's screen in each mode: title, separator, items, and the mark on the value.
TEST_F(SettingsTest, PauseMenuScreenInEachMode) {
    // Modes 0 and 1 draw with plain characters, modes 2 and 3 with the double line of the IBM
    // character set.
    const char separators[4] = {'=', '=', char(205), char(205)};
    for (int m = 0; m < 4; ++m) {
        SCOPED_TRACE(m);
        sent().clear();
        mode(m);
        visit_records().currentPlayer.pauseIndex = 1;
        host->type_line("\r");
        EXPECT_FALSE(casino::pause_menu(visit_records().currentPlayer, ui_state().screenStyle));
        games_test::Screen s = screen();
        EXPECT_EQ(s.text(18, 9, 43), kPauseTitle);
        EXPECT_FALSE(s.cell(18, 9).bold);
        // Reads one column more than the title has, so a separator that is too long fails as well.
        EXPECT_EQ(s.text(18, 10, 44), std::string(43, separators[m]) + " ");
        for (int i = 0; i < 5; ++i) {
            // The first five columns belong to the mark and its spacing, and the label follows.
            // Items are numbered from 1 on the screen but from 0 in pauseIndex.
            EXPECT_EQ(s.text(28, 12 + i, 20).substr(5),
                      std::string("Pause Facteur ") + char('1' + i));
        }
        // The mark is where the cursor was left, on item 1.
        EXPECT_EQ(s.text(29, 13, 1), m < 2 ? "x" : "\x04");
        EXPECT_EQ(s.text(29, 12, 1), " ");
    }
}

TEST_F(SettingsTest, GraphicsMenuScreenAndAModeWithoutSeparator) {
    visit_records().currentPlayer.graphicsMode =
        7;  // damaged: no separator, the mark on the last item
    host->type_line("\r");
    EXPECT_FALSE(casino::graphics_menu(visit_records().currentPlayer, ui_state().screenStyle));
    EXPECT_EQ(visit_records().currentPlayer.graphicsMode, 3);
    // The choice of mode 3 does not redraw the header, so the menu is still on the screen and its
    // separator row can be read directly.
    EXPECT_EQ(screen().text(17, 10, 45), std::string(45, ' '));
    sent().clear();
    mode(1);
    host->type_line("\r");
    casino::graphics_menu(visit_records().currentPlayer, ui_state().screenStyle);
    // Mode 1 redraws the header and wipes the menu, so the menu has to be read from the output
    // before that.
    games_test::Screen s = screen_before_last_clear();
    EXPECT_EQ(s.text(17, 9, 45), kGraphicsTitle);
    EXPECT_EQ(s.text(17, 10, 45), std::string(45, '='));
    const char* items[4] = {"Sans Graphique", "Graphique MacIntosh", "Graphique IBM",
                            "Graphique IBM Couleur"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.text(26, 12 + i, 5 + int(std::strlen(items[i]))).substr(5), items[i]);
    }
}

// One run of the pause menu: the index it starts from, the keys typed and the index that must be
// stored afterwards.
struct PauseCase {
    const char* name;
    int16_t start;
    const char* keys;
    int16_t stored;
};

class PauseKeysTest : public SettingsTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PauseKeysTest, KeysMoveTheMarkAndEnterStores) {
    const PauseCase& c = GetParam();
    visit_records().currentPlayer.pauseIndex = c.start;
    host->type_line(c.keys);
    EXPECT_FALSE(casino::pause_menu(visit_records().currentPlayer, ui_state().screenStyle));
    EXPECT_EQ(visit_records().currentPlayer.pauseIndex, c.stored);
}

// 7 and 1 jump to the first and last item, 8 and 2 move up and down without wrapping, and Enter or
// a space stores. For example "828" from 2 goes to 1, back to 2 and to 1 again. An index of 9 is
// taken as the last item, 4.
INSTANTIATE_TEST_SUITE_P(Keys, PauseKeysTest,
                         ::testing::Values(PauseCase{"LastThenEnter", 1, "1\r", 4},
                                           PauseCase{"FirstWithSpace", 3, "7 ", 0},
                                           PauseCase{"UpStopsAtTheTop", 0, "88\r", 0},
                                           PauseCase{"DownStopsAtTheBottom", 3, "222\r", 4},
                                           PauseCase{"UpAndDown", 2, "828\r", 1},
                                           PauseCase{"OtherKeysIgnored", 2, "4695x\r", 2},
                                           PauseCase{"RedrawKeepsTheMovedMark", 0, "22*\r", 2},
                                           PauseCase{"DamagedValueStartsAtTheEnd", 9, "\r", 4}),
                         [](const ::testing::TestParamInfo<PauseCase>& p) { return p.param.name; });

// The star draws the header and the menu again, hence one header but two menu titles. The mark
// moved to item 1 survives the redraw, yet the stored index stays 0 because Enter never came.
TEST_F(SettingsTest, StarRedrawsTheHeaderAndStoresNothing) {
    visit_records().currentPlayer.pauseIndex = 0;
    host->type_line("2*");
    // then 180 seconds of silence
    EXPECT_TRUE(casino::pause_menu(visit_records().currentPlayer, ui_state().screenStyle));
    EXPECT_EQ(visit_records().currentPlayer.pauseIndex, 0);
    EXPECT_EQ(count(kHeaderTitle), 1u);
    EXPECT_EQ(count(kPauseTitle), 2u);
    games_test::Screen s = screen();
    EXPECT_EQ(s.text(1, 22, 42), kIdleMessage);
    EXPECT_EQ(s.text(29, 13, 1), "x");  // the mark stayed on the moved item
}

TEST_F(SettingsTest, LineEventsEndTheMenuWithoutStoring) {
    visit_records().currentPlayer.pauseIndex = 2;
    visit_records().currentPlayer.graphicsMode = 0;
    host->type_line("2");
    // 180 seconds of silence
    EXPECT_TRUE(casino::pause_menu(visit_records().currentPlayer, ui_state().screenStyle));
    EXPECT_EQ(visit_records().currentPlayer.pauseIndex, 2);
    EXPECT_NE(sent().find(kIdleMessage), std::string::npos);

    host->type_line("22");
    // The keys have already moved the mark from 0 to 2 when the carrier drops, so a menu that
    // stored on every move would fail here.
    host->drop_carrier(10 * 1000);
    EXPECT_TRUE(casino::graphics_menu(visit_records().currentPlayer, ui_state().screenStyle));
    EXPECT_EQ(visit_records().currentPlayer.graphicsMode, 0);
}

TEST_F(SettingsTest, TimeWarningIsShownAndTheMenuGoesOn) {
    // The limit is 310 seconds away, so the five-minute warning is due after about 10, while the
    // menu still waits for the first key, held back for 20.
    terminal::terminal_state().callerInfo.timeToLeave = terminal::seconds_now() + 310;
    visit_records().currentPlayer.pauseIndex = 0;
    host->type_line("2", 20 * 1000);
    host->type_line("\r", 10 * 1000);
    EXPECT_FALSE(casino::pause_menu(visit_records().currentPlayer, ui_state().screenStyle));
    EXPECT_EQ(visit_records().currentPlayer.pauseIndex, 1);
    EXPECT_NE(sent().find(kWarningMessage), std::string::npos);
    // The warning was sent but its row is blank at the end: it is taken away again and does not
    // stay over the menu.
    EXPECT_EQ(screen().text(1, 22, 45), std::string(45, ' '));
}

TEST_F(SettingsTest, PlainModeBringsHyphensAndIbmBringsTheLineDrawingBack) {
    mode(2);
    host->type_line("7\r");  // Sans Graphique
    EXPECT_FALSE(casino::graphics_menu(visit_records().currentPlayer, ui_state().screenStyle));
    EXPECT_EQ(visit_records().currentPlayer.graphicsMode, 0);
    EXPECT_EQ(std::string(ui_state().screenStyle.horizontalRule), std::string(78, '-'));
    // After drawing the three characters the cursor steps back two columns and rests on the x. The
    // screen checks rely on this when they look for the mark one column right of the bracket.
    EXPECT_STREQ(ui_state().screenStyle.markerSelected, "\033[1m[x]\033[2D");
    games_test::Screen s = screen();
    EXPECT_EQ(s.text(0, 0, 79), std::string(79, '='));  // header drawn again in mode 0
    EXPECT_EQ(s.text(1, 21, 78), std::string(78, '-'));

    sent().clear();
    // The mark starts on the mode just stored, so two steps down lead from 0 to 2.
    host->type_line("22\r");  // Graphique IBM
    EXPECT_FALSE(casino::graphics_menu(visit_records().currentPlayer, ui_state().screenStyle));
    EXPECT_EQ(visit_records().currentPlayer.graphicsMode, 2);
    EXPECT_EQ(std::string(ui_state().screenStyle.horizontalRule), std::string(78, char(196)));
    s = screen();
    // The corner and the double line show that the header was drawn with the new style, not the
    // old one.
    EXPECT_EQ(s.text(0, 0, 2), std::string(1, char(201)) + char(205));
    EXPECT_EQ(s.text(1, 21, 78), std::string(78, char(196)));
}

TEST_F(SettingsTest, ColourModeLeavesTheHeaderToTheGameMenu) {
    mode(0);
    host->type_line("1\r");  // Graphique IBM Couleur
    EXPECT_FALSE(casino::graphics_menu(visit_records().currentPlayer, ui_state().screenStyle));
    EXPECT_EQ(visit_records().currentPlayer.graphicsMode, 3);
    // Unlike the other modes, colour sends no header from here.
    EXPECT_EQ(count(kHeaderTitle), 0u);
    // Bold blue, a sequence that shows the colour style was really loaded and not just the mode
    // number stored.
    EXPECT_STREQ(ui_state().screenStyle.fgColour[9], "\033[1;34m");
    EXPECT_EQ(std::string(ui_state().screenStyle.horizontalRule), std::string(78, char(196)));
}

// Enter without moving still counts as a choice: the header comes back once over the menu, while
// the mode and the hyphen rule stay as they were.
TEST_F(SettingsTest, ChoosingTheSameModeRedrawsTheHeaderOnly) {
    mode(1);
    host->type_line("\r");
    EXPECT_FALSE(casino::graphics_menu(visit_records().currentPlayer, ui_state().screenStyle));
    EXPECT_EQ(visit_records().currentPlayer.graphicsMode, 1);
    EXPECT_EQ(count(kHeaderTitle), 1u);
    EXPECT_EQ(std::string(ui_state().screenStyle.horizontalRule), std::string(78, '-'));
}

}  // namespace
