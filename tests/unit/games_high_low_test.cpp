// High/Low: the settlement by rank, the screen in two modes, and turns through the game.
#include <gtest/gtest.h>

#include <string>

#include "data/data_state.h"
#include "games/games.h"
#include "games/high_low.h"
#include "games_fixture.h"
#include "support/installed_door.h"

using namespace games;

namespace {

using games_test::GamesTest;

TEST(HighLowSettlement, ByRank) {
    const char* win = "Felicitation, Vous gagner!";
    const char* loss = "Desolee, Vous perder.";
    for (int rank = 0; rank < 13; ++rank) {
        SCOPED_TRACE(rank);
        Settlement low = settle_high_low(kBetLow, rank, 300);
        Settlement high = settle_high_low(kBetHigh, rank, 300);
        bool lowWins = rank <= 5;   // ace to six
        bool highWins = rank >= 7;  // eight to king; the seven loses both
        EXPECT_EQ(low.change, lowWins ? 300 : -300);
        EXPECT_STREQ(low.message, lowWins ? win : loss);
        EXPECT_EQ(high.change, highWins ? 300 : -300);
        EXPECT_STREQ(high.message, highWins ? win : loss);
    }
}

class HighLowTest : public GamesTest {};

// From the start state 1 the successive shuffles turn the king of diamonds, the nine of
// hearts, the ten of diamonds, the jack of spades, the eight of spades and the seven of
// clubs (tests/unit/data/deck_shuffle.py reckons the same generator).
TEST_F(HighLowTest, TurnsWinAndLose) {
    type("\r100\r\r");  // low on the king: lost
    type("2\r\r6\r");   // high, the default 100, the middle card: the nine wins
    type("\r500\r\r");  // still high; the marker starts on the middle card: ten wins
    type("8\r5001\r");  // refused: over the limit
    type("\r\r");       // the default is now 5001: refused again
    type("\r50\r4\r");  // low on the jack: lost
    type("2\r\r\r");    // high on the eight: won
    type("\r\r\r");     // high on the seven: lost
    type("1\r");
    EXPECT_EQ(play_high_low(seat()), PlayOutcome::kBackToMenu);
    EXPECT_EQ(visit_records().currentPlayer.money, 10000 - 100 + 100 + 500 - 50 + 50 - 50);
    EXPECT_TRUE(shown("Combien d'argent voulez-vous miser [5001]: "));
    EXPECT_TRUE(shown("Desolee, la mise limite est de $5000.\a"));
    games_test::Screen s = screen();
    // The last card, the seven of clubs, turned at the left place.
    EXPECT_EQ(s.text(30, 12, 5), "|7t |");
    EXPECT_EQ(s.text(37, 11, 5), "%%%%%");
    EXPECT_EQ(s.text(1, 20, 24), "Il vous reste : $10450  ");
}

TEST_F(HighLowTest, AWinAtTheTopOfTheMoneyRangeKeepsTheMoney) {
    // A record given the most money the field holds: the high bet on the king wins and
    // the money stays at the top instead of wrapping round to a debt.
    visit_records().currentPlayer.money = INT32_MAX;
    type("2\r100\r\r");
    type("1\r");
    EXPECT_EQ(play_high_low(seat()), PlayOutcome::kBackToMenu);
    EXPECT_TRUE(shown("Felicitation, Vous gagner!"));
    EXPECT_EQ(visit_records().currentPlayer.money, INT32_MAX);
}

TEST_F(HighLowTest, CardMarkerKeptFromTurnToTurn) {
    type("\r\r6\r");
    type("\r\r");
    type(std::string(1, 27));  // stop at the card choice of the second turn
    type("o\r");
    EXPECT_EQ(play_high_low(seat()), PlayOutcome::kVisitEnds);
    // The second turn's card choice started on the middle card.
    size_t second = sent().rfind("Je Brasse...");
    ASSERT_NE(second, std::string::npos);
    size_t firstMarker = sent().find("[x]", second);
    EXPECT_EQ(sent().substr(firstMarker - 12, 15), "\033[17;39H\033[1m[x]");
}

TEST_F(HighLowTest, QuitQuestion) {
    // "n" goes back to the card choice with the bet standing; the king then loses.
    const std::string esc(1, 27);
    type("\r200\r");
    type(esc + "n\r");
    type(esc + "\r");  // only "O" quits: an empty answer does not
    type("\r1\r");
    EXPECT_EQ(play_high_low(seat()), PlayOutcome::kBackToMenu);
    EXPECT_TRUE(shown("\033[23;2HEtes-vous sur de quitter (O/[N]): "));
    EXPECT_EQ(visit_records().currentPlayer.money, 9800);
}

TEST_F(HighLowTest, LostLineDuringTheTurnSettlesNothing) {
    type("\r200\r");
    host->drop_carrier(2000);
    EXPECT_EQ(play_high_low(seat()), PlayOutcome::kVisitEnds);
    EXPECT_EQ(visit_records().currentPlayer.money, 10000);
}

TEST_F(HighLowTest, ScreenInPlainMode) {
    type("1\r");
    play_high_low(seat());
    games_test::Screen s = screen();
    EXPECT_EQ(s.text(4, 8, 71),
              "+----------------+    D U R O Z A D   A R U R E R    +----------------+");
    EXPECT_EQ(s.text(4, 12, 71),
              "| [ ] Mise Basse |        %%%%%  %%%%%  %%%%%        |                |");
    EXPECT_EQ(s.text(4, 14, 71),
              "| [x] Sortie     |        %%%%%  %%%%%  %%%%%        | Gagne sur le 7 |");
    EXPECT_EQ(s.text(4, 16, 71),
              "+----------------+         [ ]    [ ]    [ ]         +----------------+");
    EXPECT_EQ(s.text(1, 19, 78), std::string(78, '-'));
    EXPECT_EQ(s.text(57, 20, 22), "Mise limite de : $5000");
    EXPECT_TRUE(s.cell(4, 8).bold);
    EXPECT_FALSE(s.cell(8, 12).bold);
}

TEST_F(HighLowTest, ScreenInColourMode) {
    mode(3);
    type("1\r");
    play_high_low(seat());
    games_test::Screen s = screen();
    EXPECT_EQ(s.text(4, 8, 18), "\xDA" + std::string(16, '\xC4') + "\xBF");
    EXPECT_EQ(s.text(4, 16, 18), "\xC0" + std::string(16, '\xC4') + "\xD9");
    EXPECT_EQ(s.text(30, 11, 5), std::string(5, '\xB1'));
    EXPECT_EQ(s.text(8, 10, 10), "HIGH / LOW");
    EXPECT_EQ(s.text(8, 11, 10), std::string(10, '\xC4'));
    // Frame bright cyan, names and title bright white, labels grey.
    EXPECT_EQ(s.cell(4, 8).fg, 36);
    EXPECT_TRUE(s.cell(4, 8).bold);
    EXPECT_EQ(s.cell(8, 10).fg, 37);
    EXPECT_TRUE(s.cell(8, 10).bold);
    EXPECT_EQ(s.cell(20, 10).fg, 36);  // the frame resumes after the name
    EXPECT_EQ(s.cell(26, 8).fg, 37);
    EXPECT_TRUE(s.cell(26, 8).bold);
    EXPECT_EQ(s.cell(9, 12).fg, 37);
    EXPECT_FALSE(s.cell(9, 12).bold);
    EXPECT_EQ(s.cell(1, 19).fg, 36);  // the rule in fgColour[11]
    EXPECT_EQ(s.text(1, 19, 3), "\xC4\xC4\xC4");
    EXPECT_EQ(s.text(0, 0, 1), "\xC9");  // the casino header drawn in mode 3
}

}  // namespace
