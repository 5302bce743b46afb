// Baccarat: the player against the dealer, totals modulo 10, ties to the dealer.
#include "games/baccarat.h"

#include "data/player_record.h"
#include "games/card_draw.h"
#include "games/deck.h"
#include "games/game_common.h"
#include "games/game_screens.h"
#include "games/game_table.h"
#include "games/games.h"
#include "games/games_state.h"
#include "terminal/output.h"
#include "ui/screen_style.h"

int16_t baccarat_card_value(int rank) {
    return rank <= 8 ? static_cast<int16_t>(rank + 1) : 0;
}

int16_t baccarat_add_card(int total, int rank) {
    int sum = total + baccarat_card_value(rank);
    if (sum >= 10) sum -= 10;
    return static_cast<int16_t>(sum);
}

bool baccarat_dealer_draws(int dealerTotal) {
    return dealerTotal <= 5;
}

BaccaratOutcome baccarat_outcome(int playerTotal, int dealerTotal) {
    if (playerTotal > dealerTotal) return kBaccaratPlayerWins;
    if (playerTotal == dealerTotal) return kBaccaratTie;
    return kBaccaratDealerWins;
}

namespace {

const ScreenLine kBaccaratLines[] = {
    {26, 5, kTitleLine, "\033[1mD U R O Z A D   A R U R E R"},
    {26, 6, kTitleRule, "==========================="},
    {3, 7, kFrameTop,
     "+----------------+  \033[0m       %%%%%  %%%%%  %%%%%         \033[1m+----------------+"},
    {3, 8, kFrameMiddle,
     "|                |  \033[0m       %%%%%  %%%%%  %%%%%         \033[1m|                |"},
    {3, 9, kFrameMiddle,
     "|   BACCARAT!    |  \033[0m       %%%%%  %%%%%  %%%%%         \033[1m|   BACCARAT!    |"},
    {3, 10, kFrameMiddle,
     "|   ---------    |  \033[0m       %%%%%  %%%%%  %%%%%         \033[1m|   ---------    |"},
    {3, 11, kFrameMiddle,
     "|\033[0m   [ ] Mise     \033[1m|                                     |                |"},
    {3, 12, kFrameMiddle,
     "|\033[0m   [ ] Sortie   \033[1m|  \033[0m       %%%%%  %%%%%  %%%%%         "
     "\033[1m|\033[0m   Le Donneur   \033[1m|"},
    {3, 13, kFrameMiddle,
     "|                |  \033[0m       %%%%%  %%%%%  %%%%%         "
     "\033[1m|\033[0m  gagne sur une \033[1m|"},
    {3, 14, kFrameMiddle,
     "|                |  \033[0m       %%%%%  %%%%%  %%%%%         "
     "\033[1m|\033[0m    egalite.    \033[1m|"},
    {3, 15, kFrameBottom,
     "+----------------+  \033[0m       %%%%%  %%%%%  %%%%%         \033[1m+----------------+"},
    {30, 17, kTextLine, "\033[0m[ ] Carte [ ] Servie"},
};

const GameScreen kBaccaratScreen = {
    .lines = kBaccaratLines,
    .lineCount = int16_t(sizeof kBaccaratLines / sizeof kBaccaratLines[0]),
    .name = "BACCARAT!",
    .colours = {.frame = "\033[1;32m",
                .label = "\033[0;37m",
                .title = "\033[1;37;40m",
                .titleRule = "\033[1;32;40m",
                .name = "\033[1;37m"},
    .headerColour = 2,
    .ruleColour = 10,
    .ruleColourMode3 = 10,
    .limitText = "Mise Limite de : $5000",
    .limitColumn = 57,
};

const MarkerPlace kMenuPlaces[2] = {{7, 11}, {7, 12}};      // "Mise", "Sortie"
const MarkerPlace kActionPlaces[2] = {{30, 17}, {40, 17}};  // "Carte", "Servie"
const int16_t kCardColumns[3] = {30, 37, 44};
constexpr int kDealerRow = 7;
constexpr int kPlayerRow = 12;

const char* const kOutcomeMessages[3] = {
    "Vous gagner!",
    "Egalite! Le Donneur gagne!",
    "Le Donneur gagne!",
};

// One hand for an accepted bet; kGameEnded when a line event cut it short (nothing is
// settled then), 0 when it was settled.
int16_t play_hand(int32_t bet) {
    auto& deck = table_state().deck;
    for (int row : {7, 8, 9, 10, 12, 13, 14, 15}) put_at(30, row, "                     ");
    shuffle_deck();
    int16_t next = 0;

    // Player, dealer, player, dealer: positions 0 to 3; the dealer's two face down.
    const int16_t playerFirst = next++;
    const int16_t dealerFirst = next++;
    const int16_t playerSecond = next++;
    const int16_t dealerSecond = next++;
    int16_t player = baccarat_card_value(deck[playerFirst].rank);
    draw_card_face(playerFirst, kCardColumns[0], kPlayerRow);
    int16_t dealer = baccarat_card_value(deck[dealerFirst].rank);
    draw_card_back(kCardColumns[0], kDealerRow);
    player = baccarat_add_card(player, deck[playerSecond].rank);
    draw_card_face(playerSecond, kCardColumns[1], kPlayerRow);
    dealer = baccarat_add_card(dealer, deck[dealerSecond].rank);
    draw_card_back(kCardColumns[1], kDealerRow);
    show_total(7, "Joueur: %d", player);
    put_at(62, 16, "Donneur: -");

    int16_t action = 0;
    if (run_choice_row(kActionPlaces, 2, &action, kConfirmEmpty) == kMarkerEnded) return kGameEnded;
    if (action == 0) {  // "Carte"
        player = baccarat_add_card(player, deck[next].rank);
        draw_card_face(next++, kCardColumns[2], kPlayerRow);
        show_total(7, "Joueur: %d", player);
    }

    draw_card_face(dealerFirst, kCardColumns[0], kDealerRow);
    draw_card_face(dealerSecond, kCardColumns[1], kDealerRow);
    show_total(62, "Donneur: %d", dealer);
    pause_result(2);
    if (baccarat_dealer_draws(dealer)) {
        dealer = baccarat_add_card(dealer, deck[next].rank);
        draw_card_face(next++, kCardColumns[2], kDealerRow);
        show_total(62, "Donneur: %d", dealer);
    }

    BaccaratOutcome outcome = baccarat_outcome(player, dealer);
    change_money(outcome == kBaccaratPlayerWins ? bet : -bet);
    show_message(kOutcomeMessages[outcome]);
    return 0;
}

}  // namespace

int16_t play_baccarat() {
    return run_card_table(kBaccaratScreen, kMenuPlaces, 2, play_hand);
}
