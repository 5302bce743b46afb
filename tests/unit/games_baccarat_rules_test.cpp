// Baccarat's rules on plain values: whole hands dealt from a deck stacked by hand, no
// screen and no line.
#include <gtest/gtest.h>

#include <vector>

#include "games/baccarat_rules.h"
#include "games/deck.h"

using namespace games;

namespace {

enum : int { A = 0, N2, N3, N4, N5, N6, N7, N8, N9, T, J, Q, K };

struct HandCase {
    const char* name;
    std::vector<int> ranks;  // player, dealer, player, dealer, then the third cards
    bool playerDraws;
    int16_t player, dealer;  // the totals at the end
    bool dealerDrew;
    int16_t dealerThirdPosition;
    int32_t change;  // on a bet of 100
    const char* message;
};

TEST(BaccaratRound, HandsPlayedOut) {
    const HandCase cases[] = {
        {"king and five against nine and ace: the dealer's 0 draws",
         {K, N9, N5, A, N3},
         false,
         5,
         3,
         true,
         4,
         100,
         "Vous gagner!"},
        {"eight and nine count 7",
         {N8, N2, N9, N2, N5},
         false,
         7,
         9,
         true,
         4,
         -100,
         "Le Donneur gagne!"},
        {"equal totals go to the dealer",
         {N6, N3, K, N3},
         false,
         6,
         6,
         false,
         0,
         -100,
         "Egalite! Le Donneur gagne!"},
        {"the dealer stands on 6 below a higher player",
         {N9, N6, K, K},
         false,
         9,
         6,
         false,
         0,
         100,
         "Vous gagner!"},
        {"the dealer stands on 7",
         {N2, N7, N2, K, A},
         true,
         5,
         7,
         false,
         0,
         -100,
         "Le Donneur gagne!"},
        {"a player standing on 0 still plays the hand out",
         {K, N2, Q, N3, N5},
         false,
         0,
         0,
         true,
         4,
         -100,
         "Egalite! Le Donneur gagne!"},
        {"the player's third card, then the dealer's from position 5",
         {N2, N2, N3, N3, N4, N2},
         true,
         9,
         7,
         true,
         5,
         100,
         "Vous gagner!"},
        {"a third card on 9 takes the player round past 10",
         {N9, N5, K, K, N3, N3},
         true,
         2,
         8,
         true,
         5,
         -100,
         "Le Donneur gagne!"},
        {"the dealer draws on 5",
         {N8, N5, K, K, N3},
         false,
         8,
         8,
         true,
         4,
         -100,
         "Egalite! Le Donneur gagne!"},
        {"no natural: a player's 9 does not stop the dealer's draw",
         {N4, K, N5, N2, N7},
         false,
         9,
         9,
         true,
         4,
         -100,
         "Egalite! Le Donneur gagne!"},
    };
    for (const HandCase& c : cases) {
        SCOPED_TRACE(c.name);
        Deck deck;
        reset_deck(deck);
        for (size_t i = 0; i < c.ranks.size(); ++i)
            deck[i] = Card{int8_t(i % 4), int8_t(c.ranks[i])};
        BaccaratRound round;
        round.deal(deck);
        EXPECT_EQ(round.nextCard, 4);
        EXPECT_EQ(round.player.cards[0], 0);
        EXPECT_EQ(round.dealer.cards[0], 1);
        EXPECT_EQ(round.player.cards[1], 2);
        EXPECT_EQ(round.dealer.cards[1], 3);
        if (c.playerDraws) {
            round.player_draws(deck);
            EXPECT_EQ(round.player.cards[2], 4);
        }
        EXPECT_EQ(round.dealer_plays(deck), c.dealerDrew);
        EXPECT_EQ(round.dealer.count, c.dealerDrew ? 3 : 2);
        if (c.dealerDrew) {
            EXPECT_EQ(round.dealer.cards[2], c.dealerThirdPosition);
        }
        EXPECT_EQ(round.player.total, c.player);
        EXPECT_EQ(round.dealer.total, c.dealer);
        Settlement s = round.settle(100);
        EXPECT_EQ(s.change, c.change);
        EXPECT_STREQ(s.message, c.message);
    }
}

TEST(BaccaratRules, SettlementIsEvenMoneyWithTiesToTheDealer) {
    struct Case {
        int player, dealer;
        int32_t bet, change;
    } cases[] = {
        {7, 6, 25, 25}, {6, 6, 25, -25}, {0, 0, 5000, -5000}, {5, 9, 1, -1}, {9, 0, 5000, 5000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(settle_baccarat(c.player, c.dealer, c.bet).change, c.change)
            << c.player << " against " << c.dealer;
}

TEST(BaccaratRules, EveryTwoCardTotalAndTheDealersDraw) {
    // Every pair of ranks: the total is the sum of the values less 10, and the dealer
    // draws exactly on 0 to 5.
    for (int a = 0; a < 13; ++a) {
        for (int b = 0; b < 13; ++b) {
            BaccaratHand hand;
            Deck deck;
            deck[0] = Card{kHearts, int8_t(a)};
            deck[1] = Card{kSpades, int8_t(b)};
            hand.add(0, deck);
            hand.add(1, deck);
            int expected = (baccarat_card_value(a) + baccarat_card_value(b)) % 10;
            EXPECT_EQ(hand.total, expected) << a << " " << b;
            EXPECT_EQ(baccarat_dealer_draws(hand.total), expected <= 5);
        }
    }
}

}  // namespace
