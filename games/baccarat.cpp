// Baccarat: the player against the dealer, totals modulo 10, ties to the dealer.
#include "games/baccarat.h"

#include "data/player_record.h"
#include "games/card_draw.h"
#include "games/deck.h"
#include "games/game_common.h"
#include "games/game_screens.h"
#include "games/game_table.h"
#include "games/games.h"
#include "terminal/output.h"
#include "ui/screen_style.h"

namespace games {

namespace {

// Each line gives its column and row first. The card backs drawn here stand at the columns and
// rows of kCardColumns, kDealerRow and kPlayerRow, so the art and those constants must move
// together.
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

// Each place is the column and row of a "[" in the art above. The line of "Mise" starts at column
// 3, with the border and three blanks before the bracket, hence 7.
const ui::MarkerPlace kMenuPlaces[2] = {{7, 11}, {7, 12}};      // "Mise", "Sortie"
// "[ ] Carte " is ten characters long, so the second bracket is at 30 + 10.
const ui::MarkerPlace kActionPlaces[2] = {{30, 17}, {40, 17}};  // "Carte", "Servie"
// Cards are five columns wide with two between them, hence steps of 7.
const int16_t kCardColumns[3] = {30, 37, 44};
constexpr int kDealerRow = 7;
constexpr int kPlayerRow = 12;

// Column 7 lies in the left panel, and column 62, used for the dealer, in the right one.
void show_player_total(int16_t total) {
    show_total(7, "Joueur: %d", total);
}

void show_dealer_total(int16_t total) {
    show_total(62, "Donneur: %d", total);
}

// One hand for an accepted bet; true when a line event cut it short (nothing is settled
// then), false when it was settled.
bool play_hand(const GameSeat& seat, int32_t bet) {
    const Deck& deck = seat.deck;
    // Wipes the cards left by the screen or the last hand: rows 7 to 10 are the dealer's, 12 to 15
    // the player's. Row 11 lies between them and is skipped.
    for (int row : {7, 8, 9, 10, 12, 13, 14, 15}) ui::put_at(30, row, "                     ");
    shuffle_deck(seat.deck);
    BaccaratRound round;
    // Both hands are complete from here on; the dealer's is only kept off the screen until the
    // player has chosen.
    round.deal(deck);
    // The player's two cards face up, the dealer's face down.
    draw_card_face(seat, round.player.cards[0], kCardColumns[0], kPlayerRow);
    draw_card_back(seat, kCardColumns[0], kDealerRow);
    draw_card_face(seat, round.player.cards[1], kCardColumns[1], kPlayerRow);
    draw_card_back(seat, kCardColumns[1], kDealerRow);
    show_player_total(round.player.total);
    ui::put_at(62, 16, "Donneur: -");

    int16_t action = 0;
    const ui::ScreenStyle& screenStyle = seat.screenStyle;
    if (ui::run_choice_row(screenStyle, kActionPlaces, 2, &action, ui::kConfirmEmpty) ==
        ui::kMarkerEnded) {
        // No money has been changed at this point, so the bet costs nothing when the hand is cut
        // short.
        return true;
    }
    // The value is an index into kActionPlaces, so the order of that table gives it its meaning; 1
    // is "Servie", which takes no card.
    if (action == 0) {  // "Carte"
        // Must come before the drawing: the third card and the new total are set by this call.
        round.player_draws(deck);
        draw_card_face(seat, round.player.cards[2], kCardColumns[2], kPlayerRow);
        show_player_total(round.player.total);
    }

    // The dealer's cards are turned over only now, as the player's choice must be made without
    // seeing them.
    draw_card_face(seat, round.dealer.cards[0], kCardColumns[0], kDealerRow);
    draw_card_face(seat, round.dealer.cards[1], kCardColumns[1], kDealerRow);
    show_dealer_total(round.dealer.total);
    ui::pause_result(seat.player, 2);
    // True when the dealer took a third card, which is then drawn and his total shown again.
    if (round.dealer_plays(deck)) {
        draw_card_face(seat, round.dealer.cards[2], kCardColumns[2], kDealerRow);
        show_dealer_total(round.dealer.total);
    }

    // Settled last, since both totals can still change up to the dealer's draw.
    Settlement s = round.settle(bet);
    change_money(seat.player, s.change);
    ui::show_message(seat.player, s.message);
    return false;
}

}  // namespace

// The line count is computed from the array, so lines can be added above without touching it.
const GameScreen kBaccaratScreen = {kBaccaratLines,
                                    int16_t(sizeof kBaccaratLines / sizeof kBaccaratLines[0]), 2};

// The table runs the menu and the bets and calls back with each accepted bet; the result of
// play_hand tells it whether the hand was cut short.
PlayOutcome play_baccarat(const GameSeat& seat) {
    return run_card_table(seat, kBaccaratScreen, kMenuPlaces, 2,
                          [&](int32_t bet) { return play_hand(seat, bet); });
}

}  // namespace games
