// Draw poker's rules on plain values: the deal and the draw, the classes of final hands and
// the pay table, on a deck of its own, no screen and no line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/deck.h"
#include "games/poker_hand.h"

using namespace games;

namespace {

// Cards written as "As", "Td", "7c", "Kh": rank then suit.
Card card(const char* text) {
    const std::string ranks = "A23456789TJQK";
    const std::string suits = "hdcs";
    return Card{int8_t(suits.find(text[1])), int8_t(ranks.find(text[0]))};
}

TEST(PokerRound, DealDrawAndTurn) {
    PokerRound round;
    round.deal();
    for (int i = 0; i < kPokerCards; ++i) {
        EXPECT_EQ(round.hand[i], i);
        EXPECT_TRUE(round.held[i]);
    }
    EXPECT_FALSE(round.turn(1));  // face down: to be thrown
    EXPECT_FALSE(round.turn(3));
    EXPECT_FALSE(round.turn(4));
    EXPECT_TRUE(round.turn(4));  // turned back up: held again
    round.draw();
    const int16_t expected[kPokerCards] = {0, 5, 2, 6, 4};  // from position 5, left to right
    for (int i = 0; i < kPokerCards; ++i) EXPECT_EQ(round.hand[i], expected[i]) << i;
    EXPECT_EQ(round.nextCard, 7);
}

TEST(PokerRound, StandingPatDrawsNothing) {
    PokerRound round;
    round.deal();
    round.draw();
    for (int i = 0; i < kPokerCards; ++i) EXPECT_EQ(round.hand[i], i);
    EXPECT_EQ(round.nextCard, 5);
}

TEST(PokerRound, ThrowingAllFiveTakesPositionsFiveToNine) {
    PokerRound round;
    round.deal();
    for (int i = 0; i < kPokerCards; ++i) round.turn(i);
    round.draw();
    for (int i = 0; i < kPokerCards; ++i) EXPECT_EQ(round.hand[i], 5 + i);
}

// Final hands after a draw, evaluated on the deck they were dealt from.
TEST(PokerRules, FinalHandsAndTheirPay) {
    struct Case {
        std::vector<const char*> deck;  // positions 0 to 4 dealt, then the replacements
        std::vector<int> thrown;
        PokerClass expected;
        int32_t payout;  // on a stake of 25
        const char* message;
    } cases[] = {
        {{"Ah", "2d", "3c", "4s", "Kh", "5h"}, {4}, kStraight, 125, "Suite!  Vous Gagner $125!"},
        {{"Th", "Jh", "Qh", "Kh", "2c", "Ah"},
         {4},
         kRoyalFlush,
         2500,
         "Suite Royal!  Vous Gagner $2500!"},
        {{"9s", "Ts", "Js", "Qs", "Ks"},
         {},
         kStraightFlush,
         500,
         "Suite de Couleur!  Vous Gagner $500!"},
        {{"Ad", "2d", "3d", "4d", "5d"},
         {},
         kStraightFlush,
         500,
         "Suite de Couleur!  Vous Gagner $500!"},  // the ace low in a straight flush
        {{"Tc", "Jd", "Qh", "Ks", "Ac"}, {}, kStraight, 125, "Suite!  Vous Gagner $125!"},
        {{"Qc", "Kd", "Ah", "2s", "3c"}, {}, kNothing, 0, "Rien! Vous Perder!"},  // no wrap
        {{"Th", "Td", "4c", "7s", "9h"}, {}, kNothing, 0, "Rien! Vous Perder!"},
        {{"Ah", "Ad", "4c", "7s", "9h"},
         {},
         kJacksOrBetter,
         25,
         "Valet ou Plus!  Vous Gagner $25!"},
        {{"Qh", "Qd", "Kc", "Ks", "Ah"}, {}, kTwoPairs, 50, "Deux Paires!  Vous Gagner $50!"},
        {{"7h", "7d", "7c", "2s", "3h", "7s"},
         {3},
         kFourOfAKind,
         1250,
         "Carre! Vous Gagner $1250!"},
        {{"7h", "7d", "7c", "2s", "2h"}, {}, kFullHouse, 200, "Foule!  Vous Gagner $200!"},
        {{"2h", "9h", "4h", "Jh", "Kh"}, {}, kFlush, 250, "Quinte!  Vous Gagner $250!"},
        {{"5c", "5d", "5s", "Kh", "2h"}, {}, kThreeOfAKind, 75, "Brelan!  Vous Gagner $75!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Deck deck;
        reset_deck(deck);
        for (size_t i = 0; i < c.deck.size(); ++i) deck[i] = card(c.deck[i]);
        PokerRound round;
        round.deal();
        for (int i : c.thrown) round.turn(i);
        round.draw();
        PokerClass pokerClass = evaluate_hand(deck, round.hand);
        EXPECT_EQ(pokerClass, c.expected);
        int32_t payout = poker_payout(pokerClass, 25);
        EXPECT_EQ(payout, c.payout);
        EXPECT_EQ(poker_message(pokerClass, payout), c.message);
    }
}

TEST(PokerRules, PayTableAsOnTheScreen) {
    struct Row {
        PokerClass pokerClass;
        const char* label;
        int32_t multiplier;
    } rows[] = {
        {kRoyalFlush, "S. Royal", 100},     {kFourOfAKind, "Carre", 50},
        {kStraightFlush, "S. Couleur", 20}, {kFlush, "Quinte", 10},
        {kFullHouse, "Foule", 8},           {kStraight, "Suite", 5},
        {kThreeOfAKind, "Brelan", 3},       {kTwoPairs, "2 Paires", 2},
        {kJacksOrBetter, "Valet+", 1},      {kNothing, "", 0},
    };
    for (const Row& r : rows) {
        EXPECT_STREQ(kPokerPayTable[r.pokerClass].label, r.label);
        EXPECT_EQ(kPokerPayTable[r.pokerClass].multiplier, r.multiplier);
    }
    // The highest stake, the highest class: within 32 bits.
    EXPECT_EQ(poker_payout(kRoyalFlush, 500), 50000);
    EXPECT_EQ(poker_message(kRoyalFlush, 50000), "Suite Royal!  Vous Gagner $50000!");
}

}  // namespace
