/*
 * Runs a framed game as a loop of screen, menu and turn, with the game's own play passed in as a
 * function. run_card_table prepares the deck and the first bet, then enters run_game_table, whose
 * turns call bet_and_play. A true result from the play passes back up through both and ends the
 * visit.
 */
#include "games/game_table.h"

#include "games/deck.h"
#include "games/game_screens.h"

namespace games {

PlayOutcome run_game_table(const GameSeat& seat, const GameTable& table, int16_t* choice,
                           const std::function<bool(int16_t option)>& turn) {
    const ui::ScreenStyle& screenStyle = seat.screenStyle;
    bool redraw = true;
    for (;;) {
        if (redraw) {
            draw_screen_table(seat, table.screen);
            redraw = false;
        }
        // Printed on every pass, because a turn can change the money without asking for a redraw.
        table.moneyLine(seat.player);
        const ui::MarkerResult picked =
            ui::run_option_menu(screenStyle, table.options, table.count, choice);
        if (picked == ui::kMarkerEnded) return PlayOutcome::kVisitEnds;
        if (picked == ui::kMarkerRedraw) {
            clear_game_screen(seat, table.screen);
            redraw = true;
            continue;
        }
        // The last option leaves without a turn: with three options, that is index 2.
        if (*choice == table.count - 1) return PlayOutcome::kBackToMenu;
        if (turn(*choice)) return PlayOutcome::kVisitEnds;
    }
}

bool bet_and_play(const GameSeat& seat, int game, int32_t* defaultBet,
                  const std::function<bool(int32_t bet)>& play, int row) {
    int32_t bet = 0;
    const BetOutcome asked = ask_bet(seat.player, bet_rules(game), defaultBet, &bet, row);
    if (asked == BetOutcome::kEnded) return true;
    if (asked == BetOutcome::kRefused) return false;
    return play(bet);
}

PlayOutcome run_card_table(const GameSeat& seat, const GameScreen& screen,
                           const ui::MarkerPlace* menuPlaces, int game,
                           const std::function<bool(int32_t bet)>& hand) {
    reset_deck(seat.deck);
    int16_t menu = 0;
    int32_t defaultBet = 25;
    // defaultBet is captured by reference, so an accepted bet of 100 is the one offered for the
    // next hand.
    return run_game_table(seat, {screen, menuPlaces, 2}, &menu,
                          [&](int16_t) { return bet_and_play(seat, game, &defaultBet, hand); });
}

}  // namespace games
