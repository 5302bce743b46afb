// Blackjack: hand totals, the settlement table, and whole hands dealt from a stacked deck.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/data_state.h"
#include "games/blackjack.h"
#include "games/games.h"
#include "games/games_state.h"
#include "games_fixture.h"
#include "support/installed_door.h"

using namespace games;

namespace {

using games_test::card;
using games_test::GamesTest;

// Ranks by name; suits do not count in blackjack.
enum : int { A = 0, N2, N3, N4, N5, N6, N7, N8, N9, T, J, Q, K };

class BlackjackTest : public GamesTest {
  protected:
    // Ranks into the deck from position 0, alternating suits.
    static void deal_order(const std::vector<int>& ranks) {
        for (size_t i = 0; i < ranks.size(); ++i)
            table_state().deck[i] = Card{int8_t(i % 4), int8_t(ranks[i])};
    }
};

TEST_F(BlackjackTest, HandTotals) {
    struct Case {
        std::vector<int> ranks;
        int16_t total;
        int16_t softAces;
    } cases[] = {
        {{A, A}, 12, 1},     {{A, K}, 21, 1},     {{A, N6}, 17, 1},
        {{A, N6, K}, 17, 0}, {{T, Q}, 20, 0},     {{A, A, A, A}, 14, 1},
        {{N9, A, A}, 21, 1}, {{K, Q, N2}, 22, 0}, {{N2, N3, N4}, 9, 0},
    };
    for (const Case& c : cases) {
        deal_order(c.ranks);
        BlackjackHand hand;
        for (size_t i = 0; i < c.ranks.size(); ++i) hand.add(int16_t(i), table_state().deck);
        EXPECT_EQ(hand.total, c.total);
        EXPECT_EQ(hand.softAces, c.softAces);
        EXPECT_EQ(hand.count, int16_t(c.ranks.size()));
    }
}

TEST(BlackjackSettlement, EveryRow) {
    struct Case {
        int16_t outcome;
        int16_t player, dealer;
        bool insured;
        int32_t bet;
        int32_t change;
        const char* message;
    } cases[] = {
        {kUndecided, 18, 20, false, 100, -100, "Le Donneur Gagne!"},
        {kUndecided, 18, 18, false, 100, 0, "Egaliter!"},
        {kUndecided, 20, 18, false, 100, 100, "Vous Gagner!"},
        {kPlayerBlackjack, 21, 21, false, 25, 37, "Blackjack, Vous Gagner!"},
        {kPlayerBlackjack, 21, 10, false, 100, 150, "Blackjack, Vous Gagner!"},
        {kDealerBlackjack, 15, 21, false, 100, -100, "Le Donneur a un blackjack, Vous Perder!"},
        {kDealerBlackjack, 15, 21, true, 100, 0, "Le Donneur a un blackjack, Vous Perder!"},
        {kPlayerBust, 25, 11, false, 100, -100, "Vous avez depasser, Vous Perder!"},
        {kFiveCardCharlie, 19, 20, false, 100, 100, "Cinq Carte Charlie, Vous Gagner!"},
        {kDealerBust, 12, 24, false, 100, 100, "Le Donneur a depasser, Vous Gagner!"},
        // Insurance lost: half the bet at settlement, truncated.
        {kUndecided, 19, 18, true, 101, 51, "Vous Gagner!"},
        {kUndecided, 16, 17, true, 200, -300, "Le Donneur Gagne!"},
        {kUndecided, 17, 17, true, 100, -50, "Egaliter!"},
        {kPlayerBust, 22, 17, true, 100, -150, "Vous avez depasser, Vous Perder!"},
        {kDealerBust, 18, 22, true, 25, 13, "Le Donneur a depasser, Vous Gagner!"},
    };
    for (const Case& c : cases) {
        Settlement s = settle_blackjack(c.outcome, c.player, c.dealer, c.insured, c.bet);
        EXPECT_EQ(s.change, c.change) << c.message << " bet " << c.bet;
        EXPECT_STREQ(s.message, c.message);
    }
}

struct HandCase {
    const char* name;
    std::vector<int> ranks;  // player, hole card, player, up card, then the draws
    int32_t money;
    int32_t bet;
    const char* keys;  // typed during the hand
    int32_t moneyAfter;
    const char* message;
    bool insuranceAsked;
    const char* dealerShown;  // dealer total text at (62, 16) at the end
};

TEST_F(BlackjackTest, HandsFromAStackedDeck) {
    const HandCase cases[] = {
        {"player blackjack beats dealer blackjack",
         {A, Q, K, A},
         10000,
         25,
         "",
         10037,
         "Blackjack, Vous Gagner!",
         false,
         "Donneur: --"},
        {"dealer blackjack, not insured",
         {N9, K, N7, A},
         10000,
         100,
         "n\r",
         9900,
         "Le Donneur a un blackjack, Vous Perder!",
         true,
         "Donneur: 21"},
        {"dealer blackjack, insured",
         {N9, K, N7, A},
         10000,
         100,
         "o\r",
         10000,
         "Le Donneur a un blackjack, Vous Perder!",
         true,
         "Donneur: 21"},
        {"no insurance when 3/2 of the bet is more than the money",
         {N9, N5, N7, A, N2},
         899,
         600,
         "6\r",
         299,
         "Le Donneur Gagne!",
         false,
         "Donneur: 18"},
        {"insurance offered at exactly 3/2 of the bet",
         {N9, N5, N7, A, N2},
         900,
         600,
         "n\r6\r",
         300,
         "Le Donneur Gagne!",
         true,
         "Donneur: 18"},
        {"dealer stands on soft 17",
         {T, N6, N8, A, K},
         10000,
         100,
         "n\r6\r",
         10100,
         "Vous Gagner!",
         true,
         "Donneur: 17"},
        {"insured and won",
         {T, N5, N9, A, N2},
         10000,
         100,
         "o\r6\r",
         10050,
         "Vous Gagner!",
         true,
         "Donneur: 18"},
        {"double refused on 9",
         {N4, T, N5, N7},
         10000,
         100,
         "66\r4\r",
         9900,
         "Le Donneur Gagne!",
         false,
         "Donneur: 17"},
        {"double on 11",
         {N5, T, N6, N9, K},
         10000,
         100,
         "66\r",
         10200,
         "Vous Gagner!",
         false,
         "Donneur: 19"},
        {"double needs twice the bet",
         {N5, T, N6, N9, K},
         150,
         100,
         "66\r4\r",
         50,
         "Le Donneur Gagne!",
         false,
         "Donneur: 19"},
        {"insured, doubled and lost goes below nothing",
         {N5, N6, N6, A, N5},
         200,
         100,
         "o\r66\r",
         -100,
         "Le Donneur Gagne!",
         true,
         "Donneur: 17"},
        {"five cards win before the dealer plays",
         {N2, T, N3, N9, N2, N4, N5},
         10000,
         100,
         "\r\r\r",
         10100,
         "Cinq Carte Charlie, Vous Gagner!",
         false,
         "Donneur: --"},
        {"player over 21",
         {T, T, N6, N9, K},
         10000,
         100,
         "\r",
         9900,
         "Vous avez depasser, Vous Perder!",
         false,
         "Donneur: --"},
        {"dealer over 21",
         {T, T, N8, N6, K},
         10000,
         100,
         "6\r",
         10100,
         "Le Donneur a depasser, Vous Gagner!",
         false,
         "Donneur: 26"},
        {"a win at the top of the money range keeps the money",
         {T, T, N8, N6, K},
         INT32_MAX,
         100,
         "6\r",
         INT32_MAX,
         "Le Donneur a depasser, Vous Gagner!",
         false,
         "Donneur: 26"},
        {"equal totals",
         {T, T, N8, N8},
         10000,
         100,
         "6\r",
         10000,
         "Egaliter!",
         false,
         "Donneur: 18"},
        {"two aces count 12, then a nine makes 21",
         {A, T, A, N8, N9},
         10000,
         100,
         "\r6\r",
         10100,
         "Vous Gagner!",
         false,
         "Donneur: 18"},
    };
    for (const HandCase& c : cases) {
        SCOPED_TRACE(c.name);
        sent().clear();
        deal_order(c.ranks);
        visit_records().currentPlayer.money = c.money;
        type(c.keys);
        BlackjackTable table;
        table.nextCard = 0;
        EXPECT_FALSE(play_blackjack_hand(seat(), table, c.bet));
        EXPECT_EQ(visit_records().currentPlayer.money, c.moneyAfter);
        EXPECT_TRUE(shown(std::string("\033[23;2H") + c.message));
        EXPECT_EQ(shown("Assurance (O/[N]): "), c.insuranceAsked);
        EXPECT_FALSE(shown("Je Brasse..."));
        EXPECT_EQ(screen().text(62, 16, 11), c.dealerShown);
        EXPECT_TRUE(host->line_.input.empty()) << "keys left over";
    }
}

TEST_F(BlackjackTest, HandOnTheScreen) {
    mode(3);
    deal_order({A, K, N7, N6, N3, N2});  // player A 7 3 = 21, dealer K 6 then 2 = 18
    type("\r6\r");
    BlackjackTable table;
    table.nextCard = 0;
    EXPECT_FALSE(play_blackjack_hand(seat(), table, 100));
    games_test::Screen s = screen();
    // Player's cards on row 12 from column 23, the third at 37; dealer's on row 7.
    EXPECT_EQ(s.text(23, 12, 5), "A\x03   ");  // ace of hearts, red on white
    EXPECT_EQ(s.cell(23, 12).fg, 31);
    EXPECT_EQ(s.cell(23, 12).bg, 47);
    EXPECT_EQ(s.text(30, 15, 5), "   7\x05");  // seven of clubs, black on white
    EXPECT_EQ(s.cell(30, 15).fg, 30);
    EXPECT_EQ(s.text(37, 12, 5), "3\x03   ");
    EXPECT_EQ(s.text(23, 7, 5), "K\x04   ");  // the hole card turned
    EXPECT_EQ(s.text(30, 7, 5), "6\x06   ");
    EXPECT_EQ(s.text(37, 7, 5), "2\x04   ");
    EXPECT_EQ(s.text(7, 16, 11), "Joueur:  21");
    EXPECT_EQ(s.text(62, 16, 11), "Donneur: 18");
    EXPECT_EQ(visit_records().currentPlayer.money, 10100);
    // The action marker stays on "Servie" for the next hand.
    EXPECT_EQ(table.actionChoice, 1);
}

TEST_F(BlackjackTest, LostLineLeavesTheHandUnsettled) {
    deal_order({T, T, N6, N9});
    host->drop_carrier(1000);
    BlackjackTable table;
    table.nextCard = 0;
    EXPECT_TRUE(play_blackjack_hand(seat(), table, 100));
    EXPECT_EQ(visit_records().currentPlayer.money, 10000);
    EXPECT_TRUE(shown_locally("Erreur - Pas de ligne, Fin de la Partie!!!"));
}

TEST_F(BlackjackTest, LostLineAtTheInsuranceQuestion) {
    deal_order({T, T, N6, A});
    host->drop_carrier(1000);
    BlackjackTable table;
    table.nextCard = 0;
    EXPECT_TRUE(play_blackjack_hand(seat(), table, 100));
    EXPECT_EQ(visit_records().currentPlayer.money, 10000);
}

TEST_F(BlackjackTest, ShufflesOnceMoreThan35CardsAreGone) {
    BlackjackTable table;
    table.nextCard = 35;
    type("6\r");
    play_blackjack_hand(seat(), table, 10);
    EXPECT_FALSE(shown("Je Brasse..."));
    EXPECT_GE(table.nextCard, 39);
    sent().clear();
    type("6\r6\r");
    play_blackjack_hand(seat(), table, 10);
    EXPECT_TRUE(shown("Je Brasse..."));
    EXPECT_LE(table.nextCard, 10);
}

TEST_F(BlackjackTest, GameFromEntryToSortie) {
    // Seed 1: the first shuffle puts K, A, Q, 5 (diamonds, spades, clubs, diamonds) on top:
    // the player has K Q, the dealer A (hole) and 5 showing. Standing on 20, the dealer
    // draws from position 4 on.
    type("\r\r6\r1\r");
    EXPECT_EQ(play_blackjack(seat()), PlayOutcome::kBackToMenu);
    EXPECT_TRUE(shown("Combien d'argents voulez-vous miser [25]: "));
    EXPECT_TRUE(shown("Je Brasse..."));
    games_test::Screen s = screen();
    EXPECT_EQ(s.text(23, 13, 5), "|Kk |");
    EXPECT_EQ(s.text(30, 13, 5), "|Qt |");
    EXPECT_EQ(s.text(7, 16, 11), "Joueur:  20");
    EXPECT_EQ(s.text(26, 5, 27), "D U R O Z A D   A R U R E R");
    EXPECT_EQ(s.text(3, 11, 18), "|   [ ] Mise     |");
    EXPECT_EQ(s.text(57, 20, 22), "Mise Limite de : $5000");
    EXPECT_EQ(s.text(1, 19, 3), "---");
}

}  // namespace
