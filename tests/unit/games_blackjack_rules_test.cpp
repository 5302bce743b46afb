// Blackjack's rules on plain values: a deck stacked by hand, a round played by its choices,
// no screen and no line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "games/blackjack_rules.h"
#include "games/deck.h"

using namespace games;

namespace {

enum : int { A = 0, N2, N3, N4, N5, N6, N7, N8, N9, T, J, Q, K };

// A deck holding `ranks` from position 0 on, suits in turn; the rest sorted.
struct StackedDeck {
    Deck deck;
    explicit StackedDeck(const std::vector<int>& ranks) {
        reset_deck(deck);
        for (size_t i = 0; i < ranks.size(); ++i) deck[i] = Card{int8_t(i % 4), int8_t(ranks[i])};
    }
};

BlackjackHand hand_of(const std::vector<int>& ranks) {
    StackedDeck d(ranks);
    BlackjackHand hand;
    for (size_t i = 0; i < ranks.size(); ++i) hand.add(int16_t(i), d.deck);
    return hand;
}

TEST(BlackjackRules, CardValues) {
    const int expected[13] = {11, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10, 10};
    for (int rank = 0; rank < 13; ++rank) EXPECT_EQ(blackjack_value(rank), expected[rank]);
}

TEST(BlackjackRules, SoftAcesDropToOneOnlyWhenOver21) {
    struct Case {
        std::vector<int> ranks;
        int16_t total, softAces;
    } cases[] = {
        {{A}, 11, 1},
        {{A, A}, 12, 1},           // the second ace counts 1 at once
        {{A, N6}, 17, 1},          // a soft 17
        {{A, N6, N5}, 12, 0},      // the ace gives back 10
        {{A, N9, A}, 21, 1},       // 11 + 9 + 1
        {{A, A, A, A, A}, 15, 1},  // five aces
        {{A, A, T, K}, 22, 0},     // hard over 21
        {{K, A}, 21, 1},           // the order does not matter
        {{N5, N5, A}, 21, 1},
        {{N5, N5, A, A}, 12, 0},
        {{T, N6, A, A, A}, 19, 0},
    };
    for (const Case& c : cases) {
        BlackjackHand hand = hand_of(c.ranks);
        EXPECT_EQ(hand.total, c.total) << c.ranks.size() << " cards";
        EXPECT_EQ(hand.softAces, c.softAces);
        EXPECT_EQ(hand.count, int16_t(c.ranks.size()));
        for (int i = 0; i < hand.count; ++i) EXPECT_EQ(hand.cards[i], i);
    }
}

TEST(BlackjackRules, ShuffleOnceMoreThan35CardsAreGone) {
    EXPECT_FALSE(blackjack_needs_shuffle(0));
    EXPECT_FALSE(blackjack_needs_shuffle(35));
    EXPECT_TRUE(blackjack_needs_shuffle(36));
    EXPECT_TRUE(blackjack_needs_shuffle(100));  // the start value of a new game
}

// The deal: player, hole card, player, up card; then the naturals.
TEST(BlackjackRound, DealAndNaturals) {
    struct Case {
        std::vector<int> ranks;
        int16_t player, dealer, outcome;
    } cases[] = {
        {{A, Q, K, A}, 21, 21, kPlayerBlackjack},  // the player's 21 first
        {{A, N5, K, N2}, 21, 7, kPlayerBlackjack},  {{N9, K, N7, A}, 16, 21, kDealerBlackjack},
        {{N9, A, N7, K}, 16, 21, kDealerBlackjack},  // the hole card makes it
        {{T, T, N8, N6}, 18, 16, kUndecided},       {{A, A, A, A}, 12, 12, kUndecided},
    };
    for (const Case& c : cases) {
        StackedDeck d(c.ranks);
        BlackjackRound round;
        round.nextCard = 0;
        round.deal(d.deck);
        EXPECT_EQ(round.nextCard, 4);
        EXPECT_EQ(round.player.cards[0], 0);
        EXPECT_EQ(round.dealer.cards[0], 1);  // the hole card
        EXPECT_EQ(round.player.cards[1], 2);
        EXPECT_EQ(round.dealer.cards[1], 3);  // the up card
        EXPECT_EQ(round.player.total, c.player);
        EXPECT_EQ(round.dealer.total, c.dealer);
        EXPECT_EQ(round.outcome, c.outcome);
    }
}

TEST(BlackjackRound, DealsFromWhereTheLastHandStopped) {
    StackedDeck d({N2, N2, N2, N2, T, N9, N8, N7});
    BlackjackRound round;
    round.nextCard = 4;
    round.deal(d.deck);
    EXPECT_EQ(round.player.total, 18);  // ten and eight
    EXPECT_EQ(round.dealer.total, 16);  // nine and seven
    EXPECT_EQ(round.nextCard, 8);
}

TEST(BlackjackRound, InsuranceOnAnAceWithinThreeHalvesOfTheBet) {
    struct Case {
        std::vector<int> ranks;
        int32_t bet, money;
        bool offered;
    } cases[] = {
        {{N9, N5, N7, A}, 600, 899, false},  // 600 x 3 / 2 is 900
        {{N9, N5, N7, A}, 600, 900, true},
        {{N9, N5, N7, A}, 25, 37, true},  // 37.5 truncated
        {{N9, N5, N7, A}, 25, 36, false},
        {{N9, A, N7, N5}, 100, 10000, false},  // the ace is the hole card
        {{A, T, K, A}, 100, 10000, false},     // the player has 21
        {{N9, K, N7, A}, 100, 10000, true},    // asked before the dealer's 21 is known
    };
    for (const Case& c : cases) {
        StackedDeck d(c.ranks);
        BlackjackRound round;
        round.bet = c.bet;
        round.deal(d.deck);
        EXPECT_EQ(round.insurance_offered(d.deck, c.money), c.offered)
            << c.bet << " with " << c.money;
    }
}

TEST(BlackjackRound, HitsEndOverTwentyOneOrOnTheFifthCard) {
    struct Case {
        std::vector<int> ranks;  // the deal, then the player's cards
        int hits;
        int16_t total, outcome;
    } cases[] = {
        {{T, T, N6, N9, K}, 1, 26, kPlayerBust},
        {{N2, T, N3, N9, N2, N4, N5}, 3, 16, kFiveCardCharlie},
        {{N2, T, N3, N9, N2, N4, K}, 3, 21, kFiveCardCharlie},  // 21 on five cards
        {{N2, T, N3, N9, N2, N4, A}, 3, 12, kFiveCardCharlie},  // a soft ace saves it
        {{A, T, A, N8, N9}, 1, 21, kUndecided},                 // 12, then 21: not five cards
        {{T, T, N2, N9, N3}, 1, 15, kUndecided},
    };
    for (const Case& c : cases) {
        StackedDeck d(c.ranks);
        BlackjackRound round;
        round.deal(d.deck);
        for (int i = 0; i < c.hits; ++i) round.hit(d.deck);
        EXPECT_EQ(round.player.total, c.total);
        EXPECT_EQ(round.outcome, c.outcome);
        EXPECT_EQ(round.nextCard, 4 + c.hits);
    }
}

TEST(BlackjackRound, DoubleOnlyOnTenOrElevenWithTwoCardsAndTheMoney) {
    const char* notThisHand = "Desolee, vous doubler avant de prendre une carte sur 10 ou 11.\a";
    const char* noMoney = "Desolee, vous n'avez pas assez d'argents.\a";
    struct Case {
        std::vector<int> ranks;
        int hits;
        int32_t money;
        const char* refusal;
    } cases[] = {
        {{N5, T, N6, N9}, 0, 10000, nullptr},          // 11
        {{N4, T, N6, N9}, 0, 10000, nullptr},          // 10
        {{N4, T, N5, N9}, 0, 10000, notThisHand},      // 9
        {{N6, T, N6, N9}, 0, 10000, notThisHand},      // 12
        {{A, T, A, N9}, 0, 10000, notThisHand},        // two aces: 12
        {{N2, T, N3, N9, N5}, 1, 10000, notThisHand},  // 10 on three cards
        {{N5, T, N6, N9}, 0, 199, noMoney},            // twice the bet of 100 is 200
        {{N5, T, N6, N9}, 0, 200, nullptr},
        {{N4, T, N5, N9}, 0, 10, notThisHand},  // the total is judged first
    };
    for (const Case& c : cases) {
        StackedDeck d(c.ranks);
        BlackjackRound round;
        round.bet = 100;
        round.deal(d.deck);
        for (int i = 0; i < c.hits; ++i) round.hit(d.deck);
        const char* refusal = round.double_refusal(c.money);
        if (c.refusal == nullptr) {
            EXPECT_EQ(refusal, nullptr) << refusal;
        } else {
            ASSERT_NE(refusal, nullptr);
            EXPECT_STREQ(refusal, c.refusal);
        }
    }
}

TEST(BlackjackRound, DoubleTakesOneCardAtTwiceTheBet) {
    StackedDeck won({N5, T, N6, N9, K});
    BlackjackRound round;
    round.bet = 100;
    round.deal(won.deck);
    round.double_down(won.deck);
    EXPECT_EQ(round.bet, 200);
    EXPECT_EQ(round.player.total, 21);
    EXPECT_EQ(round.player.count, 3);
    EXPECT_EQ(round.outcome, kUndecided);  // the dealer still plays

    StackedDeck bust({N5, T, N5, N9, N2});  // 10 with a two: 12; no bust possible on 10 or 11
    BlackjackRound low;
    low.bet = 100;
    low.deal(bust.deck);
    low.double_down(bust.deck);
    EXPECT_EQ(low.player.total, 12);
    EXPECT_EQ(low.outcome, kUndecided);
}

// The dealer draws on 16 or less and stands on 17, a soft 17 included, and on five cards.
TEST(BlackjackRound, DealerDrawsTo17AndStandsOnSoft17) {
    struct Case {
        std::vector<int> ranks;  // player, hole, player, up, then the dealer's draws
        int16_t dealer;
        int draws;
        int16_t outcome;
    } cases[] = {
        {{T, A, N8, N6, K}, 17, 0, kUndecided},            // ace and six: a soft 17 stands
        {{T, T, N8, N7, K}, 17, 0, kUndecided},            // a hard 17 stands
        {{T, T, N8, N6, K}, 26, 1, kDealerBust},           // 16 draws
        {{T, A, N8, N5, A}, 17, 1, kUndecided},            // soft 16 draws to soft 17
        {{T, A, N8, N5, N6, N5}, 17, 2, kUndecided},       // soft 16, a six: hard 12; a five
        {{T, A, N8, N5, N6, K}, 22, 2, kDealerBust},       // soft 16, a six: hard 12; a king
        {{T, N2, N8, N2, N2, N2, N2}, 10, 3, kUndecided},  // five cards: stands on 10
        {{T, A, N8, A, N4, N5}, 21, 2, kUndecided},        // two aces 12, a four: soft 16 draws
    };
    for (const Case& c : cases) {
        StackedDeck d(c.ranks);
        BlackjackRound round;
        round.deal(d.deck);
        int draws = 0;
        while (round.dealer_draws() && draws < 10) {
            round.dealer_hit(d.deck);
            ++draws;
        }
        SCOPED_TRACE(testing::Message() << "dealer " << c.dealer);
        EXPECT_EQ(draws, c.draws);
        EXPECT_EQ(round.outcome, c.outcome);
        EXPECT_EQ(round.dealer.total, c.dealer);
    }
}

TEST(BlackjackRound, SettlesOnTheBetAtTheEnd) {
    // Insured, doubled and lost: the doubled bet and half of it for the insurance.
    StackedDeck d({N5, N6, N6, A, N5});
    BlackjackRound round;
    round.bet = 100;
    round.deal(d.deck);
    round.insured = true;
    round.double_down(d.deck);  // 11 and a five: 16
    while (round.dealer_draws()) round.dealer_hit(d.deck);
    Settlement s = round.settle();
    EXPECT_EQ(s.change, -300);
    EXPECT_STREQ(s.message, "Le Donneur Gagne!");
    EXPECT_EQ(money_after(200, s.change), -100);
}

TEST(Settlement, MoneyStopsAtTheBoundsOfItsRange) {
    struct Case {
        int32_t money, change, after;
    } cases[] = {
        {10000, 25, 10025},
        {10000, -10025, -25},
        {INT32_MAX, 100, INT32_MAX},
        {INT32_MAX - 10, 100, INT32_MAX},
        {INT32_MIN + 10, -100, INT32_MIN},
        {-100, 150, 50},
    };
    for (const Case& c : cases) EXPECT_EQ(money_after(c.money, c.change), c.after);
}

}  // namespace
