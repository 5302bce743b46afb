// Baccarat: card values, totals modulo 10, the dealer's third card and who wins.
#include <gtest/gtest.h>

#include <initializer_list>

#include "games/baccarat.h"

using namespace games;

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
    EXPECT_EQ(play_baccarat(seat()), PlayOutcome::kBackToMenu);
    EXPECT_EQ(count("Desolee, la mise est ilegal.\a"), 1);
    EXPECT_EQ(count("Desolee, la mise limite est de $5000.\a"), 1);
    // The refused 6000 does not become the default.
    EXPECT_EQ(count("Combien d'argent voulez-vous miser [25]: "), 3);
    bool won = out().find("Vous gagner!") != std::string::npos;
    EXPECT_EQ(visit_records().currentPlayer.money, won ? 10025 : 9975);
    EXPECT_EQ(count("Je Brasse..."), 1);
    EXPECT_NE(out().find(at(62, 16) + "Donneur: -"), std::string::npos);
    // The dealer's two-card total decides its third card.
    size_t shown = out().find("Donneur: ", out().find("Donneur: -") + 1);
    ASSERT_NE(shown, std::string::npos);
    int dealer = out()[shown + 9] - '0';
    EXPECT_EQ(out().find(at(44, 7)) != std::string::npos, dealer <= 5) << dealer;
}

TEST_F(BaccaratPlay, AcceptedBetBecomesTheDefaultAndMoneyIsChecked) {
    visit_records().currentPlayer.money = 300;
    // 400 is more than the money; 300 is all of it; "Carte"; then a bet of 0 on the next
    // prompt, which offers 300.
    keys("\r400\r\r300\r\r\r0\r1\r");
    EXPECT_EQ(play_baccarat(seat()), PlayOutcome::kBackToMenu);
    EXPECT_EQ(count("Desolee, vous n'avez pas assez d'argents.\a"), 1);
    EXPECT_EQ(count("miser [25]: "), 2);
    EXPECT_EQ(count("miser [300]: "), 1);
    EXPECT_NE(out().find(at(44, 12)), std::string::npos);  // the player's third card
    bool won = out().find("Vous gagner!") != std::string::npos;
    EXPECT_EQ(visit_records().currentPlayer.money, won ? 600 : 0);
}

TEST_F(BaccaratPlay, LineEventDuringTheChoiceSettlesNothing) {
    keys("\r\r");  // Mise, the default; then no key for 180 seconds
    EXPECT_EQ(play_baccarat(seat()), PlayOutcome::kVisitEnds);
    EXPECT_EQ(visit_records().currentPlayer.money, 10000);
    EXPECT_NE(out().find("Erreur - Pas de ligne, Fin de la Partie!!!"), std::string::npos);
}

}  // namespace

// ---- The cards dealt against the totals shown ---------------------------------------------

#include <cstdio>

#include "data/data_state.h"
#include "games/card_draw.h"
#include "games/deck.h"
#include "games/games_state.h"
#include "games_fixture.h"
#include "support/installed_door.h"

namespace {

class BaccaratDeal : public games_test::GamesTest {};

// Player, dealer, player, dealer from positions 0 to 3 of the shuffled deck; the third
// cards come next in turn. The faces shown and the totals must be those of these cards.
TEST_F(BaccaratDeal, EachHandShowsTheCardsItCounts) {
    for (uint32_t seed : {1u, 7u, 99u, 1234u, 40000u, 123456u}) {
        for (bool draw : {false, true}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << (draw ? " Carte" : " Servie"));
            host->line_.sent.clear();
            terminal::seed_random(seed);
            reset_deck(table_state().deck);
            permute_deck(table_state().deck);
            Card dealt[6];
            for (int i = 0; i < 6; ++i) dealt[i] = table_state().deck[i];
            terminal::seed_random(seed);
            visit_records().currentPlayer.money = 10000;

            type(draw ? "\r\r\r1\r" : "\r\r6\r1\r");
            ASSERT_EQ(play_baccarat(seat()), PlayOutcome::kBackToMenu);

            int player = baccarat_add_card(baccarat_card_value(dealt[0].rank), dealt[2].rank);
            int dealer = baccarat_add_card(baccarat_card_value(dealt[1].rank), dealt[3].rank);
            int next = 4;
            games_test::Screen s = screen();
            auto face = [](const Card& c) {
                return std::string(card_picture(ui_state().screenStyle, c, 0).rows[1]);
            };
            EXPECT_EQ(s.text(30, 13, 5), face(dealt[0]));
            EXPECT_EQ(s.text(37, 13, 5), face(dealt[2]));
            EXPECT_EQ(s.text(30, 8, 5), face(dealt[1]));
            EXPECT_EQ(s.text(37, 8, 5), face(dealt[3]));
            if (draw) {
                EXPECT_EQ(s.text(44, 13, 5), face(dealt[next]));
                player = baccarat_add_card(player, dealt[next++].rank);
            }
            if (baccarat_dealer_draws(dealer)) {
                EXPECT_EQ(s.text(44, 8, 5), face(dealt[next]));
                dealer = baccarat_add_card(dealer, dealt[next].rank);
            } else {
                EXPECT_EQ(s.text(44, 8, 5), "     ");
            }
            EXPECT_EQ(s.text(7, 16, 9), "Joueur: " + std::to_string(player));
            EXPECT_EQ(s.text(62, 16, 10), "Donneur: " + std::to_string(dealer));
            EXPECT_EQ(visit_records().currentPlayer.money, player > dealer ? 10025 : 9975);
        }
    }
}

}  // namespace

namespace {

TEST_F(BaccaratDeal, AWinAtTheTopOfTheMoneyRangeStopsAtItsBound) {
    // A seed whose first hand the standing player wins.
    uint32_t seed = 1;
    for (;; ++seed) {
        terminal::seed_random(seed);
        reset_deck(table_state().deck);
        permute_deck(table_state().deck);
        int player = baccarat_add_card(baccarat_card_value(table_state().deck[0].rank),
                                       table_state().deck[2].rank);
        int dealer = baccarat_add_card(baccarat_card_value(table_state().deck[1].rank),
                                       table_state().deck[3].rank);
        if (baccarat_dealer_draws(dealer))
            dealer = baccarat_add_card(dealer, table_state().deck[4].rank);
        if (player > dealer) break;
    }
    terminal::seed_random(seed);
    visit_records().currentPlayer.money = INT32_MAX;
    type("\r\r6\r1\r");
    ASSERT_EQ(play_baccarat(seat()), PlayOutcome::kBackToMenu);
    EXPECT_TRUE(shown("Vous gagner!"));
    EXPECT_EQ(visit_records().currentPlayer.money, INT32_MAX);
}

}  // namespace
