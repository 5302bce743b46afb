// High/Low.
#include "games/high_low.h"

#include "data/player_record.h"
#include "games/card_draw.h"
#include "games/deck.h"
#include "games/game_common.h"
#include "games/game_table.h"
#include "games/games.h"
#include "terminal/output.h"
#include "ui/screen_style.h"

namespace games {

namespace {

// Plays High/Low on the shared table loop: the menu gives low or high, bet_and_play asks the
// amount, and the turn shuffles, lays three backs, waits for a pick, turns the card and settles.
// The card is fixed by the shuffle, so the pick decides only where it is drawn. The money stays
// untouched until the settlement at the end of the turn.
const ScreenLine kLines[] = {
    {4, 8, kFrameTop,
     "\033[1m+----------------+    D U R O Z A D   A R U R E R    +----------------+"},
    {4, 9, kFrameMiddle,
     "\033[1m|                |    ===========================    |                |"},
    {4, 10, kFrameMiddle,
     "\033[1m|   HIGH / LOW   |                                   |   HIGH / LOW   |"},
    {4, 11, kFrameMiddle,
     "\033[1m|   ----------   |    \033[0m    %%%%%  %%%%%  %%%%%        \033[1m|   ----------   "
     "|"},
    {4, 12, kFrameMiddle,
     "\033[1m|\033[0m [ ] Mise Basse \033[1m|    \033[0m    %%%%%  %%%%%  %%%%%        "
     "\033[1m|                |"},
    {4, 13, kFrameMiddle,
     "\033[1m|\033[0m [ ] Mise Haute \033[1m|    \033[0m    %%%%%  %%%%%  %%%%%        "
     "\033[1m|\033[0m   La Maison    \033[1m|"},
    {4, 14, kFrameMiddle,
     "\033[1m|\033[0m [ ] Sortie     \033[1m|    \033[0m    %%%%%  %%%%%  %%%%%        "
     "\033[1m|\033[0m Gagne sur le 7 \033[1m|"},
    {4, 15, kFrameMiddle,
     "\033[1m|                |                                   |                |"},
    {4, 16, kFrameBottom,
     "\033[1m+----------------+    \033[0m     [ ]    [ ]    [ ]         "
     "\033[1m+----------------+"},
};

// Bet menu: "Mise Basse", "Mise Haute", "Sortie".
const ui::MarkerPlace kBetPlaces[] = {{6, 12}, {6, 13}, {6, 14}};
// Each box stands one column right of its card's left edge: the second card starts at 30 + 7 = 37,
// its box at 38. Moving the cards means moving these and the table's text together.
const ui::MarkerPlace kCardPlaces[] = {{31, 16}, {38, 16}, {45, 16}};
constexpr int kCardRow = 11;
constexpr int kFirstCardColumn = 30;
constexpr int kCardSpacing = 7;

}  // namespace

const GameScreen kHighLowScreen = {kLines, int16_t(sizeof kLines / sizeof kLines[0]), 1};

PlayOutcome play_high_low(const GameSeat& seat) {
    // A reference, so it shows the deck as each shuffle leaves it.
    const Deck& deck = seat.deck;
    const ui::ScreenStyle& screenStyle = seat.screenStyle;
    reset_deck(seat.deck);
    int16_t betChoice = 0;
    int16_t cardChoice = 0;  // kept from one turn to the next
    int32_t defaultBet = 25;
    // True when the game ends.
    auto turn = [&](int32_t bet) -> bool {
        shuffle_deck(seat.deck);
        for (int i = 0; i < 3; ++i)
            draw_card_back(seat, kFirstCardColumn + kCardSpacing * i, kCardRow);
        for (;;) {
            const ui::MarkerResult r = ui::run_choice_row(screenStyle, kCardPlaces, 3, &cardChoice,
                                                          ui::kConfirmNothing, true);
            // Leaving here, or after the question below, costs the player nothing, since the stake
            // has not been taken.
            if (r == ui::kMarkerEnded) return true;
            if (r == ui::kMarkerChosen) break;
            // ESC: leaving the casino from the table, once confirmed, ends the visit.
            if (ui::ask_yes_no("Etes-vous sur de quitter (O/[N]): ") != ui::YesNo::kNo) return true;
        }
        // The bet column is blanked on the row of the card's index.
        terminal::goto_xy(kBetPlaces[0].column, kBetPlaces[0].row + cardChoice);
        terminal::put_string(screenStyle.markerEmpty);
        draw_card_face(seat, kHighLowTurnedCard, kFirstCardColumn + kCardSpacing * cardChoice,
                       kCardRow);
        // The menu index serves as the bet, so the first two options must keep the order of
        // kBetLow and kBetHigh. A bet of 25 on high with an eight (rank 7) gives +25; with a seven
        // (rank 6) it gives -25.
        Settlement s = settle_high_low(betChoice, deck[kHighLowTurnedCard].rank, bet);
        ui::show_message(seat.player, s.message);
        // The new amount appears when run_game_table prints the money line on its next pass.
        change_money(seat.player, s.change);
        return false;
    };
    // The option is ignored because the menu has already stored it in betChoice, which the turn
    // reads.
    return run_game_table(seat, {kHighLowScreen, kBetPlaces, 3}, &betChoice,
                          [&](int16_t) { return bet_and_play(seat, 1, &defaultBet, turn); });
}

}  // namespace games
