// Keno: the pay table, the grid's screen places and the drawing of twenty numbers.
#include <gtest/gtest.h>

#include <vector>

#include "games/keno.h"
#include "support/installed_door.h"
#include "terminal/random.h"

using namespace games;

namespace {

class KenoTest : public ::testing::Test {
  protected:
    void SetUp() override { terminal::seed_random(1); }
    void TearDown() override { terminal::seed_random(1); }
};

TEST_F(KenoTest, PayTableByHits) {
    const int32_t expected[7] = {0, 0, 0, 3, 100, 1000, 10000};
    for (int hits = 0; hits <= 6; ++hits) EXPECT_EQ(keno_payout(hits), expected[hits]) << hits;
}

TEST_F(KenoTest, GridPlacesSkipRowTwelve) {
    const int rows[8] = {8, 9, 10, 11, 13, 14, 15, 16};
    for (int r = 0; r < 8; ++r) EXPECT_EQ(keno_screen_row(r), rows[r]);
    EXPECT_EQ(keno_screen_column(0), 21);
    EXPECT_EQ(keno_screen_column(9), 57);
    // Number 41 (index 40) stands on row 13 at the first column.
    EXPECT_EQ(keno_screen_row(40 / 10), 13);
    EXPECT_EQ(keno_screen_column(40 % 10), 21);
}

// The drawing takes (draw AND 127) and throws away 80 to 127 and numbers already drawn.
TEST_F(KenoTest, TwentyDifferentNumbersFromTheGenerator) {
    bool drawn[kKenoNumbers] = {};
    std::vector<int> expected;
    {
        terminal::seed_random(1);
        bool seen[kKenoNumbers] = {};
        while (expected.size() < kKenoDraws) {
            int g = terminal::random_next() & 127;
            if (g < 80 && !seen[g]) {
                seen[g] = true;
                expected.push_back(g);
            }
        }
    }
    terminal::seed_random(1);
    for (int i = 0; i < kKenoDraws; ++i) {
        int g = keno_draw_number(drawn);
        EXPECT_EQ(g, expected[i]);
    }
    int count = 0;
    for (bool d : drawn) count += d;
    EXPECT_EQ(count, kKenoDraws);
}

TEST_F(KenoTest, TheLastFreeNumberIsFound) {
    bool drawn[kKenoNumbers];
    for (bool& d : drawn) d = true;
    drawn[33] = false;
    EXPECT_EQ(keno_draw_number(drawn), 33);
    EXPECT_TRUE(drawn[33]);
}

}  // namespace

// ---- Tickets played through the game's screen --------------------------------------------

#include "data/data_state.h"
#include "games/games.h"
#include "games_play_fixture.h"

namespace {

using KenoPlay = GamePlay;

TEST_F(KenoPlay, LessThanFiveDollarsIsRefused) {
    visit_records().currentPlayer.money = 4;
    keys("\r1\r");
    EXPECT_EQ(play_keno(seat()), PlayOutcome::kBackToMenu);
    EXPECT_EQ(count("Desolee, Vous n'avez pas assez d'argents.\a"), 1);
    EXPECT_EQ(visit_records().currentPlayer.money, 4);
}

TEST_F(KenoPlay, TicketWithTheLastFiveDollars) {
    visit_records().currentPlayer.money = 5;
    // 01 marked, unmarked and marked again; then 02 to 06; then Sortie.
    keys("\r\r\r\r6\r6\r6\r6\r6\r1\r");
    int64_t start = host->clock_.ms;
    EXPECT_EQ(play_keno(seat()), PlayOutcome::kBackToMenu);
    EXPECT_GE(host->clock_.ms - start, 60 * 1000);  // twenty numbers, 3 seconds each
    EXPECT_EQ(count("\033[1m[\033[0m01\033[1m]"), 2);
    EXPECT_EQ(count(" 01 "), 2);  // the fresh grid, then the unmarking
    size_t result = out().find("Vous en avez ");
    ASSERT_NE(result, std::string::npos);
    int hits = out()[result + 13] - '0';
    EXPECT_EQ(visit_records().currentPlayer.money, keno_payout(hits));
    EXPECT_EQ(out().find("Bravo!") != std::string::npos, hits >= 3);
    EXPECT_NE(out().find(at(30, 20) + "Il vous reste $0       "), std::string::npos);
}

TEST_F(KenoPlay, CursorSkipsTheEmptyRow) {
    keys("\r2222");                   // from grid row 0 down to row 4: screen row 13
    keys("8");                        // back up: row 11
    EXPECT_EQ(play_keno(seat()),
              PlayOutcome::kVisitEnds);  // then no key: the line event ends the game
    size_t down = out().find(at(21, 13));
    size_t up = out().find(at(21, 11), down);
    EXPECT_NE(down, std::string::npos);
    EXPECT_NE(up, std::string::npos);
    EXPECT_EQ(out().find(at(21, 12)), std::string::npos);
    EXPECT_EQ(visit_records().currentPlayer.money, 9995);
}

}  // namespace

namespace {

TEST_F(KenoPlay, APayoutAtTheTopOfTheMoneyRangeStopsAtItsBound) {
    // A seed whose twenty numbers hold at least four of 1 to 6.
    uint32_t seed = 1;
    for (;; ++seed) {
        terminal::seed_random(seed);
        bool drawn[kKenoNumbers] = {};
        for (int i = 0; i < kKenoDraws; ++i) keno_draw_number(drawn);
        int hits = 0;
        for (int n = 0; n < 6; ++n) hits += drawn[n];
        if (hits >= 4) break;
    }
    terminal::seed_random(seed);
    visit_records().currentPlayer.money = INT32_MAX;
    keys("\r\r6\r6\r6\r6\r6\r1\r");  // the ticket 01 to 06
    EXPECT_EQ(play_keno(seat()), PlayOutcome::kBackToMenu);
    EXPECT_NE(out().find("Bravo!, Vous Gagner $"), std::string::npos);
    EXPECT_EQ(visit_records().currentPlayer.money, INT32_MAX);
}

}  // namespace
