// The routines the games share: bets, messages, questions, marker loops, screen variants.
#include <gtest/gtest.h>

#include <string>

#include "data/data_state.h"
#include "data_support.h"
#include "games/game_common.h"
#include "games/game_screens.h"
#include "games/games.h"
#include "games_fixture.h"
#include "support/installed_door.h"
#include "terminal/input.h"
#include "terminal/output.h"
#include "terminal/terminal_state.h"

using namespace games;
using namespace ui;

namespace {

using games_test::GamesTest;

// Exercises the shared game routines at three levels. Bet parsing, bet refusals and the screen
// conversions are called on plain values. The CommonTest cases script a caller's keys or a lost
// line on the fake host, run one routine, then look at its result, the bytes sent, the player
// record and the fake clock. Keys have to be queued before the routine that reads them. Sent bytes
// pile up during a test, so it clears them where a check must see fresh output only.
TEST(BetParse, TypedAmounts) {
    // Parsing skips leading blanks, takes an optional sign and stops at the first character that
    // is not a digit, so "12abc" gives 12 and "- 5" gives 0. Amounts beyond 32 bits stop at the
    // nearest bound instead of wrapping. Text without a leading number gives 0, which the bet
    // rules then refuse.
    struct Case {
        const char* line;
        int32_t bet;
    } cases[] = {
        {"100", 100},
        {"  250", 250},
        {"+40", 40},
        {"-5", -5},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"- 5", 0},
        {"5000", 5000},
        {"\t7", 7},
        {"99999999999", INT32_MAX},
        {"-99999999999", INT32_MIN},
        {"~TIME_WARNING", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_bet(c.line), c.bet) << '"' << c.line << '"';
}

// The first rule broken decides the message: a bet below 1, then the game's limit, then the
// player's money. A bet of 6000 with 10 in hand breaks both of the last two and gets the limit
// message. The limit and the whole balance are themselves allowed, as 5000 out of 5000 shows.
TEST(BetChecks, RefusalsInOrder) {
    const BetRules& highLow = bet_rules(1);
    const BetRules& poker = bet_rules(3);
    const BetRules& race = bet_rules(6);
    struct Case {
        const BetRules& rules;
        int32_t bet;
        int32_t money;
        // Null stands for an accepted bet, matching what bet_refusal returns.
        const char* refusal;
    } cases[] = {
        {highLow, 0, 10000, "Desolee, la mise est ilegal.\a"},
        {highLow, -3, 10000, "Desolee, la mise est ilegal.\a"},
        {highLow, 1, 1, nullptr},
        {highLow, 5000, 5000, nullptr},
        {highLow, 5001, 100000, "Desolee, la mise limite est de $5000.\a"},
        {highLow, 6000, 10, "Desolee, la mise limite est de $5000.\a"},
        {highLow, 101, 100, "Desolee, vous n'avez pas assez d'argents.\a"},
        {poker, 500, 10000, nullptr},
        {poker, 501, 10000, "Desolee, la mise limite est de $500.\a"},
        {race, 1001, 10000, "Desolee, la mise limite est de $1000.\a"},
        {bet_rules(5), 0, 0, "Desolee, la mise est ilegal.\a"},
    };
    for (const Case& c : cases) {
        const char* got = bet_refusal(c.bet, c.rules, c.money);
        if (c.refusal == nullptr) {
            EXPECT_EQ(got, nullptr) << c.bet;
        } else {
            ASSERT_NE(got, nullptr) << c.bet;
            EXPECT_STREQ(got, c.refusal);
        }
    }
    // The prompts of games 2 and 5 differ by one letter, so they cannot be merged. The %ld is
    // still unfilled here; ask_bet shows the current default in its place.
    EXPECT_STREQ(bet_rules(2).prompt, "Combien d'argent voulez-vous miser [%ld]: ");
    EXPECT_STREQ(bet_rules(5).prompt, "Combien d'argents voulez-vous miser [%ld]: ");
}

// Adds nothing to the fixture but gives these tests their own suite name. Each one starts with
// 10000 in money, pause index 0 and an hour left to play.
class CommonTest : public GamesTest {};

// The caller of ask_bet owns the default and passes its address, so each game keeps its own from
// one prompt to the next.
TEST_F(CommonTest, BetPromptDefaultsByGame) {
    int32_t highLowDefault = 25, baccaratDefault = 25, bet = 0;
    // Enter alone takes the default, 25.
    type("\r");
    EXPECT_EQ(ask_bet(visit_records().currentPlayer, bet_rules(1), &highLowDefault, &bet),
              BetOutcome::kAccepted);
    EXPECT_EQ(bet, 25);
    EXPECT_TRUE(shown("\033[23;2HCombien d'argent voulez-vous miser [25]: "));

    // A refused amount becomes High/Low's default, not Baccarat's.
    type("6000\r");
    EXPECT_EQ(ask_bet(visit_records().currentPlayer, bet_rules(1), &highLowDefault, &bet),
              BetOutcome::kRefused);
    EXPECT_EQ(highLowDefault, 6000);
    EXPECT_TRUE(shown("Desolee, la mise limite est de $5000.\a"));
    type("6000\r");
    EXPECT_EQ(ask_bet(visit_records().currentPlayer, bet_rules(2), &baccaratDefault, &bet),
              BetOutcome::kRefused);
    EXPECT_EQ(baccaratDefault, 25);
    type("300\r");
    EXPECT_EQ(ask_bet(visit_records().currentPlayer, bet_rules(2), &baccaratDefault, &bet),
              BetOutcome::kAccepted);
    EXPECT_EQ(baccaratDefault, 300);
    EXPECT_EQ(bet, 300);

    // Cleared so that the [6000] found below comes from the new prompt. Enter now offers the
    // refused 6000 again, and it is refused again.
    sent().clear();
    type("\r");
    EXPECT_EQ(ask_bet(visit_records().currentPlayer, bet_rules(1), &highLowDefault, &bet),
              BetOutcome::kRefused);
    EXPECT_TRUE(shown("[6000]: "));
    // Letters parse to 0, and High/Low stores that as its default too.
    type("abc\r");
    EXPECT_EQ(ask_bet(visit_records().currentPlayer, bet_rules(1), &highLowDefault, &bet),
              BetOutcome::kRefused);
    EXPECT_EQ(highLowDefault, 0);
    EXPECT_TRUE(shown("Desolee, la mise est ilegal.\a"));
    // Two bets were accepted above, yet the balance is untouched: ask_bet only settles the amount
    // and leaves the money to its caller.
    EXPECT_EQ(visit_records().currentPlayer.money, 10000);
}

// The pause factor is the index plus one, so index 4 makes the two seconds 2 x 5 = 10.
TEST_F(CommonTest, RefusalStaysTwoSecondsTimesThePauseFactor) {
    visit_records().currentPlayer.pauseIndex = 4;
    int32_t def = 25, bet = 0;
    type("0\r");
    int64_t before = host->clock_.ms;
    EXPECT_EQ(ask_bet(visit_records().currentPlayer, bet_rules(1), &def, &bet),
              BetOutcome::kRefused);
    // Two typed keys, then the ten-second message.
    EXPECT_GE(host->clock_.ms - before, 10000);
    EXPECT_LT(host->clock_.ms - before, 11000);
    EXPECT_TRUE(shown("\033[23;2HDesolee, la mise est ilegal.\a"));
    // The last ten bytes are the cursor move (7) and the clear to the end of the line (3): the
    // message is wiped once its pause is over.
    EXPECT_EQ(sent().substr(sent().size() - 10), "\033[23;2H\033[K");
}

TEST_F(CommonTest, LostLineAtThePromptEndsAfterTheMessageWithoutItsPauses) {
    int32_t def = 25, bet = 0;
    host->drop_carrier(500);
    int64_t before = host->clock_.ms;
    EXPECT_EQ(ask_bet(visit_records().currentPlayer, bet_rules(5), &def, &bet), BetOutcome::kEnded);
    // Looked for on the local screen, since the caller can no longer receive anything.
    EXPECT_TRUE(shown_locally("Erreur - Pas de ligne, Fin de la Partie!!!"));
    // The message's 4 seconds and the 4 after it are for the caller's eyes: nobody is there.
    EXPECT_LT(host->clock_.ms - before, 1000);
}

TEST_F(CommonTest, TimeWarningAtThePromptIsABetOfNothing) {
    int32_t def = 25, bet = 0;
    // 200 seconds is under the five-minute mark, so the warning comes up while the prompt waits,
    // with no key typed. The prompt then ends as a bet of 0, which is refused and becomes the
    // default.
    terminal::terminal_state().callerInfo.timeToLeave = terminal::seconds_now() + 200;
    EXPECT_EQ(ask_bet(visit_records().currentPlayer, bet_rules(1), &def, &bet),
              BetOutcome::kRefused);
    EXPECT_TRUE(shown("ATTENTION - Il reste 5 minutes a la Partie!!!"));
    EXPECT_TRUE(shown("Desolee, la mise est ilegal.\a"));
    EXPECT_EQ(def, 0);
}

// Only a lone o or O means yes. A longer answer such as "oui", or an "O" followed by a space,
// counts as no, just like Enter alone.
TEST_F(CommonTest, YesNoQuestion) {
    struct Case {
        const char* typed;
        YesNo answer;
    } cases[] = {{"o\r", YesNo::kYes}, {"O\r", YesNo::kYes},  {"n\r", YesNo::kNo},
                 {"\r", YesNo::kNo},   {"oui\r", YesNo::kNo}, {"O \r", YesNo::kNo}};
    for (const Case& c : cases) {
        type(c.typed);
        EXPECT_EQ(ask_yes_no("Assurance (O/[N]): "), c.answer) << c.typed;
    }
    // A lost line has its own result, so that a caller who is gone is not taken for one who said
    // no.
    host->drop_carrier(0);
    EXPECT_EQ(ask_yes_no("Assurance (O/[N]): "), YesNo::kEnded);
}

// Column, then row, both counted from 0: {6, 12} is sent as the cursor move 13;7.
const MarkerPlace kThree[] = {{6, 12}, {6, 13}, {6, 14}};

// In the menu, 2 and 8 step down and up and stop at the ends: "222" from 0 stays at 2. 1 jumps to
// the last option and 7 to the first; 4, 6 and x do nothing. Enter or space chooses, while * asks
// for a redraw and keeps the option reached.
TEST_F(CommonTest, OptionMenuKeys) {
    struct Case {
        const char* keys;
        int16_t start;
        int16_t result;
        int16_t choice;
    } cases[] = {
        {"2\r", 0, kMarkerChosen, 1}, {"222 ", 0, kMarkerChosen, 2}, {"8\r", 0, kMarkerChosen, 0},
        {"1\r", 0, kMarkerChosen, 2}, {"17\r", 1, kMarkerChosen, 0}, {"46x\r", 1, kMarkerChosen, 1},
        {"2*", 0, kMarkerRedraw, 1},
    };
    for (const Case& c : cases) {
        int16_t choice = c.start;
        type(c.keys);
        EXPECT_EQ(run_option_menu(ui_state().screenStyle, kThree, 3, &choice), c.result) << c.keys;
        EXPECT_EQ(choice, c.choice) << c.keys;
    }
}

TEST_F(CommonTest, MarkersOnTheScreen) {
    int16_t choice = 0;
    type("22\r");
    run_option_menu(ui_state().screenStyle, kThree, 3, &choice);
    games_test::Screen s = screen();
    EXPECT_EQ(s.text(6, 12, 3), "[ ]");
    EXPECT_EQ(s.text(6, 13, 3), "[ ]");
    EXPECT_EQ(s.text(6, 14, 3), "[x]");
    EXPECT_FALSE(s.cell(7, 14).bold);  // markerChosen is in normal intensity
    // Selected, moved, selected, moved, selected, chosen.
    EXPECT_NE(sent().find("\033[13;7H\033[1m[x]\033[2D\033[13;7H\033[0m[ ]\033[2D"
                          "\033[14;7H\033[1m[x]\033[2D"),
              std::string::npos);
}

TEST_F(CommonTest, ChoiceRowKeysAndEvents) {
    const MarkerPlace row[] = {{31, 16}, {38, 16}, {45, 16}};
    int16_t choice = 0;
    // 4 stops at the left end, 6 moves to 1, and the pair 2 and 8 leaves it there.
    type("4628\r");
    EXPECT_EQ(run_choice_row(ui_state().screenStyle, row, 3, &choice, kConfirmNothing),
              kMarkerChosen);
    EXPECT_EQ(choice, 1);
    // Escape, given its own result here by the last argument, true.
    type(std::string(1, 27));
    EXPECT_EQ(run_choice_row(ui_state().screenStyle, row, 3, &choice, kConfirmNothing, true),
              kMarkerEscape);
    // The five-minute warning is shown and the row goes on; a lost line ends it.
    terminal::terminal_state().callerInfo.timeToLeave = terminal::seconds_now() + 200;
    // The choice carries over from the first call, so 6 moves it from 1 to 2.
    type("6 ");
    EXPECT_EQ(run_choice_row(ui_state().screenStyle, row, 3, &choice, kConfirmEmpty),
              kMarkerChosen);
    EXPECT_EQ(choice, 2);
    EXPECT_TRUE(shown("ATTENTION - Il reste 5 minutes a la Partie!!!"));
    host->drop_carrier(0);
    EXPECT_EQ(run_choice_row(ui_state().screenStyle, row, 3, &choice, kConfirmEmpty), kMarkerEnded);
    EXPECT_TRUE(shown_locally("\033[23;2HErreur - Pas de ligne, Fin de la Partie!!!"));
}

TEST_F(CommonTest, ExitKeysLeaveTheLoop) {
    const MarkerPlace row[] = {{24, 13}, {31, 13}};
    // The string lists the keys that end the loop with kMarkerKey. The 6 typed first still moves
    // the marker, and that choice is kept when 2 ends the loop.
    MarkerLoop loop{row, 2, kChoiceRow, kConfirmNothing, false, "28"};
    int16_t choice = 0;
    int key = 0;
    type("62");
    EXPECT_EQ(run_marker_loop(ui_state().screenStyle, loop, &choice, &key), kMarkerKey);
    EXPECT_EQ(key, '2');
    EXPECT_EQ(choice, 1);
}

TEST_F(CommonTest, MessageAndMoney) {
    visit_records().currentPlayer.pauseIndex = 1;
    int64_t before = host->clock_.ms;
    show_message(visit_records().currentPlayer, "Vous Gagner!");
    // Two seconds times a factor of 2 for pause index 1.
    EXPECT_EQ(host->clock_.ms - before, 4000);
    EXPECT_EQ(sent(), "\033[23;2HVous Gagner!\033[23;2H\033[K");
    sent().clear();
    visit_records().currentPlayer.money = -25;
    show_money_line(visit_records().currentPlayer);
    // The minus sign is shown, and the blanks after the amount overwrite the tail of a longer one.
    EXPECT_EQ(sent(), "\033[21;2HIl vous reste : $-25        ");
    sent().clear();
    visit_records().currentPlayer.pauseIndex = 2;
    before = host->clock_.ms;
    // 4 seconds times a factor of 3 for index 2.
    pause_result(visit_records().currentPlayer, 4);
    EXPECT_EQ(host->clock_.ms - before, 12000);
}

// The sum stops at the bound, where plain signed addition would overflow, which C++ leaves
// undefined. A balance may go below zero, and one at the upper bound can still come down.
TEST_F(CommonTest, MoneyChangesStopAtThe32BitBounds) {
    struct Case {
        int32_t money, change, after;
    } cases[] = {
        {10000, 250, 10250},
        {10000, -10000, 0},
        {100, -150, -50},  // an insured and doubled hand lost
        {INT32_MAX - 10, 10, INT32_MAX},
        {INT32_MAX - 10, 5000, INT32_MAX},
        {INT32_MAX, 50000, INT32_MAX},
        {INT32_MIN + 10, -100, INT32_MIN},
        {INT32_MAX, -1, INT32_MAX - 1},
    };
    for (const Case& c : cases) {
        visit_records().currentPlayer.money = c.money;
        change_money(visit_records().currentPlayer, c.change);
        EXPECT_EQ(visit_records().currentPlayer.money, c.after) << c.money << " + " << c.change;
    }
}

// A game ended by a line event ends the visit: the menu is told so, whatever the game.
TEST_F(CommonTest, GameEndedByTheLineEndsTheVisit) {
    type("\r200\r");
    host->drop_carrier(2000);
    EXPECT_EQ(play_game(1, seat(), casino_files(), visit_records()), PlayOutcome::kVisitEnds);
    // The game cut short leaves the balance the fixture gave.
    EXPECT_EQ(visit_records().currentPlayer.money, 10000);
}

TEST_F(CommonTest, GameNumbers) {
    // Set up before the calls because game 0 writes its error to MIRABET.ERR in this directory.
    testdir::ScopedCasinoDir dir;
    EXPECT_EQ(play_game(7, seat(), casino_files(), visit_records()), PlayOutcome::kBackToMenu);
    EXPECT_EQ(play_game(100, seat(), casino_files(), visit_records()), PlayOutcome::kBackToMenu);
    // Numbers 7 and 100 return to the menu without a byte sent; 0 shows, logs and then wipes an
    // error.
    EXPECT_EQ(sent(), "");
    int64_t before = host->clock_.ms;
    EXPECT_EQ(play_game(0, seat(), casino_files(), visit_records()), PlayOutcome::kBackToMenu);
    EXPECT_TRUE(shown("Erreur - Mauvais chois de jeu.\a"));
    EXPECT_GE(host->clock_.ms - before, 7000);
    EXPECT_EQ(sent().substr(sent().size() - 10), "\033[23;2H\033[K");
    EXPECT_NE(testdir::read_all(dir.path() / "MIRABET.ERR").find("Erreur - Mauvais chois de jeu."),
              std::string::npos);
}

// The screen variants.
TEST(ScreenVariants, LineDrawing) {
    // The line's kind decides what + becomes: corners in a top or bottom frame line, where each
    // box gets its own left and right one, but plain text in a middle line, as in "Valet+". Escape
    // sequences pass through unchanged, and so does the text line.
    struct Case {
        LineKind kind;
        const char* plain;
        const char* drawn;
    } cases[] = {
        {kFrameTop, "\033[1m+---+  +--+", "\033[1m\xDA\xC4\xC4\xC4\xBF  \xDA\xC4\xC4\xBF"},
        {kFrameBottom, "+--+ \033[0m[ ] \033[1m+-+",
         "\xC0\xC4\xC4\xD9 \033[0m[ ] \033[1m\xC0\xC4\xD9"},
        {kFrameMiddle, "|\033[0m Valet+       1 \033[1m|",
         "\xB3\033[0m Valet+       1 \033[1m\xB3"},
        {kFrameMiddle, "| %%%%% == |", "\xB3 \xB1\xB1\xB1\xB1\xB1 \xCD\xCD \xB3"},
        {kTitleRule, "===", "\xCD\xCD\xCD"},
        {kTextLine, "\033[0m[ ] Carte", "\033[0m[ ] Carte"},
    };
    for (const Case& c : cases) EXPECT_EQ(to_line_drawing(c.plain, c.kind), c.drawn) << c.plain;
}

TEST(ScreenVariants, Colours) {
    // In frame lines, bold on becomes the frame colour and the reset becomes the text colour. The
    // name and the casino title get their own colour, after which the frame colour is sent again
    // so the rest of the line keeps it.
    ScreenColours colours{"\033[1;34m", "\033[0;37m", "\033[1;37m", "\033[1;35m", "\033[1;37m"};
    struct Case {
        LineKind kind;
        const char* drawn;
        const char* coloured;
    } cases[] = {
        // A frame line starting without an attribute gets the frame colour.
        {kFrameMiddle, "\xB3   NAME    \xB3  \033[0m\xB1\xB1  \033[1m\xB3",
         "\033[1;34m\xB3   \033[1;37mNAME\033[1;34m    \xB3  \033[0;37m\xB1\xB1  \033[1;34m\xB3"},
        // The casino title in its own colour, the frame resumed after it.
        {kFrameTop, "\033[1m\xDA\xC4\xBF  D U R O Z A D   A R U R E R  \xDA",
         "\033[1;34m\xDA\xC4\xBF  \033[1;37mD U R O Z A D   A R U R E R\033[1;34m  \xDA"},
        {kTitleLine, "\033[1mD U R O Z A D   A R U R E R",
         "\033[1;37mD U R O Z A D   A R U R E R\033[1;34m"},
        {kTitleRule, "\xCD\xCD", "\033[1;35m\xCD\xCD"},
        {kTextLine, "\033[0m[ ] Carte", "\033[0;37m[ ] Carte"},
        {kFrameBottom, "\xC0\xD9\033[0m", "\033[1;34m\xC0\xD9\033[0;37m"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(to_colour(c.drawn, c.kind, colours, "NAME"), c.coloured) << c.drawn;
    }
}

}  // namespace
