// Keno's rules on plain values: the pay table, the ticket's marking, and the drawing as a
// function of the draws given to it, no screen and no line.
#include <gtest/gtest.h>

#include <vector>

#include "games/keno_rules.h"
#include "support/scripted_draws.h"

using namespace games;

namespace {

using testdraws::ScriptedDraws;

TEST(KenoRules, PayTableAndItsBounds) {
    struct Case {
        int hits;
        int32_t payout;
    } cases[] = {{-1, 0},  {0, 0},    {1, 0},     {2, 0}, {3, 3},
                 {4, 100}, {5, 1000}, {6, 10000}, {7, 0}, {80, 0}};
    for (const Case& c : cases) EXPECT_EQ(keno_payout(c.hits), c.payout) << c.hits;
    // Three hits pay back less than the ticket.
    EXPECT_LT(kKenoPays[3], kKenoTicket);
}

TEST(KenoRules, TicketSoldFromFiveDollars) {
    EXPECT_STREQ(keno_ticket_refusal(4), "Desolee, Vous n'avez pas assez d'argents.\a");
    EXPECT_STREQ(keno_ticket_refusal(-100), "Desolee, Vous n'avez pas assez d'argents.\a");
    EXPECT_EQ(keno_ticket_refusal(5), nullptr);
    EXPECT_EQ(keno_ticket_refusal(10000), nullptr);
}

TEST(KenoRules, ResultMessages) {
    EXPECT_EQ(keno_message(2, 0), "Vous en avez 2 sur 6.  Desoler, Vous Perder!");
    EXPECT_EQ(keno_message(3, 3), "Vous en avez 3 sur 6.  Bravo!, Vous Gagner $3!");
    EXPECT_EQ(keno_message(6, 10000), "Vous en avez 6 sur 6.  Bravo!, Vous Gagner $10000!");
}

TEST(KenoTicket, MarkingEndsWithTheSixthDistinctNumber) {
    KenoTicket ticket;
    EXPECT_TRUE(ticket.toggle(0));
    EXPECT_FALSE(ticket.toggle(0));  // unmarked again
    EXPECT_EQ(ticket.count, 0);
    for (int index : {0, 79, 40, 6, 39}) {
        EXPECT_TRUE(ticket.toggle(index));
        EXPECT_FALSE(ticket.complete());
    }
    EXPECT_EQ(ticket.count, 5);
    EXPECT_FALSE(ticket.toggle(79));
    EXPECT_TRUE(ticket.toggle(79));
    EXPECT_FALSE(ticket.complete());
    EXPECT_TRUE(ticket.toggle(12));
    EXPECT_TRUE(ticket.complete());
    int marked = 0;
    for (bool m : ticket.marked) marked += m;
    EXPECT_EQ(marked, kKenoPicks);
}

TEST(KenoDrawing, ThrowsAwayEightyAndAboveAndNumbersAlreadyDrawn) {
    struct Case {
        std::vector<int> already;  // numbers drawn before
        std::vector<int> draws;    // all of them taken
        int16_t number;
    } cases[] = {
        {{}, {5}, 5},
        {{}, {79}, 79},
        {{}, {80, 127, 0}, 0},      // the low 7 bits 80 to 127 are thrown away
        {{}, {128 + 33}, 33},       // only the low 7 bits count
        {{}, {32767, 2}, 2},        // 127
        {{3}, {3, 3 + 128, 4}, 4},  // 3 drawn before
        {{0, 1, 2}, {2, 1, 0, 80, 9}, 9},
    };
    for (const Case& c : cases) {
        bool drawn[kKenoNumbers] = {};
        for (int n : c.already) drawn[n] = true;
        ScriptedDraws script(c.draws);
        int16_t g = keno_draw_number(drawn, script.source());
        EXPECT_EQ(g, c.number);
        EXPECT_TRUE(drawn[g]);
        EXPECT_EQ(script.used(), c.draws.size());
    }
}

TEST(KenoDrawing, TwentyDifferentNumbersAndTheHits) {
    // Each of 0 to 19 drawn twice in a row: the repeat is thrown away, so the twenty
    // numbers are 0 to 19 in order.
    std::vector<int> draws;
    for (int i = 0; i < 20; ++i) {
        draws.push_back(i);
        draws.push_back(i);  // a repeat, thrown away
    }
    ScriptedDraws script(draws);
    KenoTicket ticket;
    for (int index : {0, 5, 19, 20, 60, 79}) ticket.toggle(index);
    bool drawn[kKenoNumbers] = {};
    int hits = 0;
    for (int i = 0; i < kKenoDraws; ++i) {
        int16_t g = keno_draw_number(drawn, script.source());
        EXPECT_EQ(g, i);
        hits += ticket.marked[g];
    }
    EXPECT_EQ(script.used(), draws.size() - 1);  // the last repeat is never drawn
    EXPECT_EQ(hits, 3);                          // 1, 6 and 20
    EXPECT_EQ(keno_payout(hits), 3);
}

}  // namespace
