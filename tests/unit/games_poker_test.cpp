// Draw poker: the hand classes against a separately written evaluator, the pay table, and
// the sorting of the hand inside the deck.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>

#include "games/deck.h"
#include "games/games_state.h"
#include "games/poker_hand.h"
#include "support/installed_door.h"

using namespace games;

namespace {

// A reference evaluator written from the rules of poker, by counting ranks: it shares
// nothing with the game's own test order.
PokerClass reference_class(const std::array<int, 5>& ranks, const std::array<int, 5>& suits) {
    int count[13] = {};
    for (int r : ranks) ++count[r];
    int pairs = 0, threes = 0, fours = 0, distinct = 0;
    unsigned mask = 0;
    for (int r = 0; r < 13; ++r) {
        if (count[r] == 0) continue;
        ++distinct;
        mask |= 1u << r;
        if (count[r] == 2) ++pairs;
        if (count[r] == 3) ++threes;
        if (count[r] == 4) ++fours;
    }
    bool flush = std::all_of(suits.begin(), suits.end(), [&](int s) { return s == suits[0]; });
    bool straight = false;
    if (distinct == 5) {
        for (int low = 0; low <= 8; ++low) straight = straight || mask == (0x1Fu << low);
        const unsigned broadway = (1u << 0) | (0xFu << 9);  // ace, ten, jack, queen, king
        straight = straight || mask == broadway;
    }
    const unsigned broadway = (1u << 0) | (0xFu << 9);
    if (straight && flush && mask == broadway) return kRoyalFlush;
    if (straight && flush) return kStraightFlush;
    if (fours) return kFourOfAKind;
    if (threes && pairs) return kFullHouse;
    if (flush) return kFlush;
    if (straight) return kStraight;
    if (threes) return kThreeOfAKind;
    if (pairs == 2) return kTwoPairs;
    if (pairs == 1) {
        for (int r : {0, 10, 11, 12}) {
            if (count[r] == 2) return kJacksOrBetter;
        }
    }
    return kNothing;
}

// Cards written as "As", "Td", "7c", "Kh": rank then suit.
Card parse(const std::string& text) {
    const std::string ranks = "A23456789TJQK";
    const std::string suits = "hdcs";
    return Card{static_cast<int8_t>(suits.find(text[1])), static_cast<int8_t>(ranks.find(text[0]))};
}

class PokerHandTest : public ::testing::Test {
  protected:
    void SetUp() override { reset_deck(table_state().deck); }
    void TearDown() override { reset_deck(table_state().deck); }

    // Puts the five cards at deck positions 0-4 in the order given and evaluates them.
    PokerClass evaluate(const std::array<const char*, 5>& cards) {
        for (int i = 0; i < 5; ++i) table_state().deck[i] = parse(cards[i]);
        const int16_t hand[5] = {0, 1, 2, 3, 4};
        return evaluate_hand(table_state().deck, hand);
    }
};

TEST_F(PokerHandTest, NamedHandsHaveTheirClass) {
    struct Case {
        std::array<const char*, 5> cards;
        PokerClass expected;
    };
    const Case cases[] = {
        {{"Ah", "2c", "3d", "4s", "5h"}, kStraight},       // the wheel, mixed suits
        {{"Kd", "Ad", "Qh", "Jd", "Td"}, kStraight},       // broadway, mixed suits
        {{"Td", "Ad", "Qd", "Jd", "Kd"}, kRoyalFlush},     // in any order
        {{"9s", "Ks", "Ts", "Qs", "Js"}, kStraightFlush},  // nine to king
        {{"3c", "Ac", "5c", "2c", "4c"}, kStraightFlush},  // the wheel in one suit
        {{"Th", "Tc", "2d", "5s", "8h"}, kNothing},        // pair of tens
        {{"Jh", "Jc", "2d", "5s", "8h"}, kJacksOrBetter},  // pair of jacks
        {{"Ah", "3c", "Ad", "5s", "8h"}, kJacksOrBetter},  // pair of aces
        {{"Qh", "Ks", "Ad", "Qc", "Kh"}, kTwoPairs},       // two pairs with an ace
        {{"2h", "2s", "Ad", "Ac", "Kh"}, kTwoPairs},       // the pairs apart
        {{"7h", "7s", "7d", "Ac", "Kh"}, kThreeOfAKind},
        {{"7h", "Ks", "7d", "Kc", "Kh"}, kFullHouse},
        {{"9h", "9s", "9d", "9c", "2h"}, kFourOfAKind},
        {{"2h", "9h", "Jh", "4h", "Kh"}, kFlush},
        {{"Qh", "Kh", "Ah", "2h", "3h"}, kFlush},  // no wrap round the ace
        {{"Qc", "Kd", "Ah", "2s", "3h"}, kNothing},
        {{"6c", "7d", "8h", "9s", "Th"}, kStraight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cards[0]) + c.cards[1] + c.cards[2] + c.cards[3] + c.cards[4]);
        EXPECT_EQ(evaluate(c.cards), c.expected);
    }
}

// Every one of the 2,598,960 hands: the game's class equals the reference's, and the
// classes come out with the well-known counts.
TEST(PokerClassTable, EveryHandAgreesWithTheReference) {
    long counts[kPokerClassCount] = {};
    long disagreements = 0;
    int c[5];
    for (c[0] = 0; c[0] < 52; ++c[0])
        for (c[1] = c[0] + 1; c[1] < 52; ++c[1])
            for (c[2] = c[1] + 1; c[2] < 52; ++c[2])
                for (c[3] = c[2] + 1; c[3] < 52; ++c[3])
                    for (c[4] = c[3] + 1; c[4] < 52; ++c[4]) {
                        // Card k is rank k % 13, suit k / 13: sorted by rank once ordered so.
                        std::array<int, 5> order = {c[0], c[1], c[2], c[3], c[4]};
                        std::sort(order.begin(), order.end(),
                                  [](int a, int b) { return a % 13 < b % 13; });
                        std::array<int, 5> ranks, suits;
                        for (int i = 0; i < 5; ++i) {
                            ranks[i] = order[i] % 13;
                            suits[i] = order[i] / 13;
                        }
                        PokerClass got = classify_sorted_hand(ranks.data(), suits.data());
                        if (got != reference_class(ranks, suits)) ++disagreements;
                        ++counts[got];
                    }
    EXPECT_EQ(disagreements, 0);
    EXPECT_EQ(counts[kRoyalFlush], 4);
    EXPECT_EQ(counts[kStraightFlush], 36);
    EXPECT_EQ(counts[kFourOfAKind], 624);
    EXPECT_EQ(counts[kFullHouse], 3744);
    EXPECT_EQ(counts[kFlush], 5108);
    EXPECT_EQ(counts[kStraight], 10200);
    EXPECT_EQ(counts[kThreeOfAKind], 54912);
    EXPECT_EQ(counts[kTwoPairs], 123552);
    EXPECT_EQ(counts[kJacksOrBetter], 1098240 * 4 / 13);
}

TEST(PokerPayTable, MultipliersFollowTheClasses) {
    const int32_t expected[kPokerClassCount] = {100, 50, 20, 10, 8, 5, 3, 2, 1, 0};
    for (int i = 0; i < kPokerClassCount; ++i) EXPECT_EQ(kPokerPayTable[i].multiplier, expected[i]);
    EXPECT_STREQ(kPokerPayTable[kJacksOrBetter].message, "Valet ou Plus!  Vous Gagner $%ld!");
    EXPECT_STREQ(kPokerPayTable[kNothing].message, "Rien! Vous Perder!");
}

TEST_F(PokerHandTest, SortingExchangesTheCardsInTheDeckOnly) {
    // A hand dealt to scattered positions: the cards there are ordered by rank, the rest
    // of the deck stays as it was.
    const int16_t hand[5] = {40, 3, 17, 8, 29};
    Card before[52];
    std::copy(table_state().deck, table_state().deck + 52, before);
    sort_hand_in_deck(table_state().deck, hand);
    int previous = -1;
    std::multiset<int> ranksBefore, ranksAfter;
    for (int i = 0; i < 5; ++i) {
        EXPECT_GE(table_state().deck[hand[i]].rank, previous);
        previous = table_state().deck[hand[i]].rank;
        ranksBefore.insert(before[hand[i]].rank * 4 + before[hand[i]].suit);
        ranksAfter.insert(table_state().deck[hand[i]].rank * 4 + table_state().deck[hand[i]].suit);
    }
    EXPECT_EQ(ranksBefore, ranksAfter);
    for (int p = 0; p < 52; ++p) {
        if (std::find(hand, hand + 5, p) != hand + 5) continue;
        EXPECT_EQ(table_state().deck[p].rank, before[p].rank);
        EXPECT_EQ(table_state().deck[p].suit, before[p].suit);
    }
}

}  // namespace

// ---- Hands played through the game's screen ----------------------------------------------

#include "data/data_state.h"
#include "games/games.h"
#include "games/games_state.h"
#include "games_play_fixture.h"

namespace {

class PokerPlay : public GamePlay {
  protected:
    // The multiplier of the result message shown, from the pay table.
    int32_t multiplier_shown() {
        for (const PokerPay& pay : kPokerPayTable) {
            std::string text = pay.message;
            text = text.substr(0, text.find('$'));
            if (out().find(text) != std::string::npos) return pay.multiplier;
        }
        ADD_FAILURE() << "no result message";
        return -1;
    }
    int faces() { return count("+---+") / 2; }  // card faces drawn, in mode 0
    bool ranks_ascend(int from) {
        for (int i = from; i < from + 4; ++i) {
            if (table_state().deck[i + 1].rank < table_state().deck[i].rank) return false;
        }
        return true;
    }
};

TEST_F(PokerPlay, BetLimitAndKeepingAllFiveCards) {
    // 501 refused, 500 accepted, straight down to "Rejet": no card is replaced.
    keys("\r501\r\r500\r2\r1\r");
    EXPECT_EQ(play_draw_poker(seat()), PlayOutcome::kBackToMenu);
    EXPECT_EQ(count("Desolee, la mise limite est de $500.\a"), 1);
    EXPECT_EQ(count("Combien d'argents voulez-vous miser [25]: "), 2);
    EXPECT_EQ(faces(), 5);
    EXPECT_TRUE(ranks_ascend(0));  // the hand was sorted in place in the deck
    EXPECT_EQ(visit_records().currentPlayer.money, 10000 - 500 + 500 * multiplier_shown());
    // The stake is off the money line as soon as the bet is taken.
    EXPECT_NE(out().find("Il vous reste : $9500 "), std::string::npos);
}

TEST_F(PokerPlay, ThrownCardsComeFromPositionFiveOn) {
    // Throw all five, then confirm.
    keys("\r\r\r6\r6\r6\r6\r2\r1\r");
    EXPECT_EQ(play_draw_poker(seat()), PlayOutcome::kBackToMenu);
    EXPECT_EQ(faces(), 10);
    EXPECT_EQ(count("%%%%%"), 4 * 5 + 5 * 4);  // the table's backs, then the five turned
    EXPECT_TRUE(ranks_ascend(5));
    EXPECT_EQ(visit_records().currentPlayer.money, 10000 - 25 + 25 * multiplier_shown());
}

TEST_F(PokerPlay, TurningACardTwiceHoldsIt) {
    keys("\r\r\r\r2\r1\r");
    EXPECT_EQ(play_draw_poker(seat()), PlayOutcome::kBackToMenu);
    EXPECT_EQ(faces(), 6);  // dealt five, turned back up once, none replaced
}

TEST_F(PokerPlay, LineEventWhileChoosingStillDrawsAndKeepsTheStake) {
    keys("\r\r\r");  // throw the first card, then no key for 180 seconds
    EXPECT_EQ(play_draw_poker(seat()), PlayOutcome::kVisitEnds);
    EXPECT_EQ(faces(), 6);  // its replacement was drawn
    EXPECT_EQ(visit_records().currentPlayer.money, 9975);
}

}  // namespace

namespace {

TEST_F(PokerPlay, APayoutAtTheTopOfTheMoneyRangeStopsAtItsBound) {
    // A seed whose first five cards, all kept, pay more than the stake.
    uint32_t seed = 1;
    for (;; ++seed) {
        terminal::seed_random(seed);
        reset_deck(table_state().deck);
        permute_deck(table_state().deck);
        const int16_t hand[5] = {0, 1, 2, 3, 4};
        if (kPokerPayTable[evaluate_hand(table_state().deck, hand)].multiplier > 1) break;
    }
    terminal::seed_random(seed);
    visit_records().currentPlayer.money = INT32_MAX;
    keys("\r\r2\r1\r");
    EXPECT_EQ(play_draw_poker(seat()), PlayOutcome::kBackToMenu);
    EXPECT_GT(multiplier_shown(), 1);
    EXPECT_EQ(visit_records().currentPlayer.money, INT32_MAX);
}

}  // namespace
