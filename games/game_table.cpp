#include "games/game_table.h"

#include "games/deck.h"
#include "games/game_screens.h"

namespace games {

int16_t run_game_table(const GameSeat& seat, const GameTable& table, int16_t* choice,
                       const std::function<int16_t(int16_t option)>& turn) {
    const ui::ScreenStyle& screenStyle = seat.screenStyle;
    bool redraw = true;
    for (;;) {
        if (redraw) {
            draw_screen_table(seat, table.screen);
            redraw = false;
        }
        table.moneyLine(seat.player);
        int16_t picked = ui::run_option_menu(screenStyle, table.options, table.count, choice);
        if (picked == ui::kMarkerEnded) return kGameEnded;
        if (picked == ui::kMarkerRedraw) {
            clear_game_screen(seat, table.screen);
            redraw = true;
            continue;
        }
        if (*choice == table.count - 1) return kGameBack;
        if (turn(*choice) == kGameEnded) return kGameEnded;
    }
}

int16_t bet_and_play(const GameSeat& seat, int game, int32_t* defaultBet,
                     const std::function<int16_t(int32_t)>& play, int row) {
    int32_t bet = 0;
    int16_t asked = ask_bet(seat.player, bet_rules(game), defaultBet, &bet, row);
    if (asked == kBetEnded) return kGameEnded;
    if (asked == kBetRefused) return 0;
    return play(bet) == kGameEnded ? kGameEnded : 0;
}

int16_t run_card_table(const GameSeat& seat, const GameScreen& screen,
                       const ui::MarkerPlace* menuPlaces, int game,
                       const std::function<int16_t(int32_t bet)>& hand) {
    reset_deck(seat.deck);
    int16_t menu = 0;
    int32_t defaultBet = 25;
    return run_game_table(seat, {screen, menuPlaces, 2}, &menu,
                          [&](int16_t) { return bet_and_play(seat, game, &defaultBet, hand); });
}

}  // namespace games
