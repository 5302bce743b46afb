// Baccarat: card values, totals modulo 10, the dealer's third card and who wins.
#include <gtest/gtest.h>

#include <initializer_list>

#include "games/baccarat.h"

namespace {

constexpr int kAce = 0, kFive = 4, kSix = 5, kEight = 7, kNine = 8, kTen = 9, kKing = 12;

int total_of(std::initializer_list<int> ranks) {
    int total = 0;
    for (int r : ranks) total = baccarat_add_card(total, r);
    return total;
}

TEST(BaccaratRules, CardValues) {
    const int expected[13] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0};
    for (int rank = 0; rank < 13; ++rank) EXPECT_EQ(baccarat_card_value(rank), expected[rank]);
}

TEST(BaccaratRules, TotalsCountModuloTen) {
    struct Case {
        std::initializer_list<int> ranks;
        int total;
    };
    const Case cases[] = {
        {{kKing, kFive}, 5},                               // king counts nothing
        {{kNine, kAce}, 0},                                // 10 becomes 0
        {{kEight, kNine}, 7},                              // 17 less 10
        {{kTen, kKing}, 0},   {{kNine, kNine, kNine}, 7},  // 27: each addition stays below 10
        {{kSix, kSix}, 2},    {{kAce, kAce, kEight}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(total_of(c.ranks), c.total);
}

TEST(BaccaratRules, DealerDrawsOnFiveOrLess) {
    for (int total = 0; total <= 9; ++total)
        EXPECT_EQ(baccarat_dealer_draws(total), total <= 5) << total;
}

TEST(BaccaratRules, HigherTotalWinsAndTiesGoToTheDealer) {
    struct Case {
        int player, dealer;
        BaccaratOutcome outcome;
    };
    const Case cases[] = {
        {7, 6, kBaccaratPlayerWins}, {6, 6, kBaccaratTie},        {0, 0, kBaccaratTie},
        {5, 9, kBaccaratDealerWins}, {9, 0, kBaccaratPlayerWins},
    };
    for (const Case& c : cases) EXPECT_EQ(baccarat_outcome(c.player, c.dealer), c.outcome);
}

}  // namespace

// ---- Hands played through the game's screen ----------------------------------------------

#include "games/games.h"
#include "games_play_fixture.h"

namespace {

using BaccaratPlay = GamePlay;

TEST_F(BaccaratPlay, RefusedBetsKeepTheDefaultAndAHandIsSettled) {
    // Mise with 0, 6000, then the default; stand; then Sortie.
    keys("\r0\r\r6000\r\r\r6\r1\r");
    EXPECT_EQ(play_baccarat(), 0);
    EXPECT_EQ(count("Desolee, la mise est ilegal.\a"), 1);
    EXPECT_EQ(count("Desolee, la mise limite est de $5000.\a"), 1);
    // The refused 6000 does not become the default.
    EXPECT_EQ(count("Combien d'argent voulez-vous miser [25]: "), 3);
    bool won = out().find("Vous gagner!") != std::string::npos;
    EXPECT_EQ(currentPlayer.money, won ? 10025 : 9975);
    EXPECT_EQ(count("Je Brasse..."), 1);
    EXPECT_NE(out().find(at(62, 16) + "Donneur: -"), std::string::npos);
    // The dealer's two-card total decides its third card.
    size_t shown = out().find("Donneur: ", out().find("Donneur: -") + 1);
    ASSERT_NE(shown, std::string::npos);
    int dealer = out()[shown + 9] - '0';
    EXPECT_EQ(out().find(at(44, 7)) != std::string::npos, dealer <= 5) << dealer;
}

TEST_F(BaccaratPlay, AcceptedBetBecomesTheDefaultAndMoneyIsChecked) {
    currentPlayer.money = 300;
    // 400 is more than the money; 300 is all of it; "Carte"; then a bet of 0 on the next
    // prompt, which offers 300.
    keys("\r400\r\r300\r\r\r0\r1\r");
    EXPECT_EQ(play_baccarat(), 0);
    EXPECT_EQ(count("Desolee, vous n'avez pas assez d'argents.\a"), 1);
    EXPECT_EQ(count("miser [25]: "), 2);
    EXPECT_EQ(count("miser [300]: "), 1);
    EXPECT_NE(out().find(at(44, 12)), std::string::npos);  // the player's third card
    bool won = out().find("Vous gagner!") != std::string::npos;
    EXPECT_EQ(currentPlayer.money, won ? 600 : 0);
}

TEST_F(BaccaratPlay, LineEventDuringTheChoiceSettlesNothing) {
    keys("\r\r");  // Mise, the default; then no key for 180 seconds
    EXPECT_EQ(play_baccarat(), 2);
    EXPECT_EQ(currentPlayer.money, 10000);
    EXPECT_NE(out().find("Erreur - Pas de ligne, Fin de la Partie!!!"), std::string::npos);
}

}  // namespace
