// High/Low's rules on plain values: which bet each rank pays, and the card turned.
#include <gtest/gtest.h>

#include "games/deck.h"
#include "games/high_low_rules.h"

using namespace games;

namespace {

TEST(HighLowRules, EachRankAgainstBothBets) {
    struct Case {
        int rank;
        bool low, high;
    } cases[] = {
        {kAce, true, false},                                          // the ace is low
        {1, true, false},    {4, true, false},     {5, true, false},  // the six: the last low card
        {6, false, false},                                            // the seven: the house's
        {7, false, true},  // the eight: the first high card
        {kTen, false, true}, {kJack, false, true}, {kQueen, false, true}, {kKing, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(high_low_wins(kBetLow, c.rank), c.low) << c.rank;
        EXPECT_EQ(high_low_wins(kBetHigh, c.rank), c.high) << c.rank;
    }
}

TEST(HighLowRules, EvenMoneyOnTheAmount) {
    struct Case {
        int16_t bet;
        int rank;
        int32_t amount, change;
        const char* message;
    } cases[] = {
        {kBetLow, kAce, 5000, 5000, "Felicitation, Vous gagner!"},
        {kBetHigh, kAce, 5000, -5000, "Desolee, Vous perder."},
        {kBetLow, 6, 1, -1, "Desolee, Vous perder."},
        {kBetHigh, 6, 25, -25, "Desolee, Vous perder."},
        {kBetHigh, kKing, 25, 25, "Felicitation, Vous gagner!"},
    };
    for (const Case& c : cases) {
        Settlement s = settle_high_low(c.bet, c.rank, c.amount);
        EXPECT_EQ(s.change, c.change);
        EXPECT_STREQ(s.message, c.message);
    }
}

TEST(HighLowRules, TheCardTurnedIsTheFirstOfTheDeck) {
    Deck deck;
    reset_deck(deck);
    EXPECT_EQ(kHighLowTurnedCard, 0);
    EXPECT_EQ(deck[kHighLowTurnedCard].rank, kAce);  // a sorted deck turns the ace of hearts
}

}  // namespace
