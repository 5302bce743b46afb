// The dispatch from the game menu to the six games.
#include "games/games.h"

#include "terminal/output.h"
#include "terminal/time_routines.h"

namespace {

// Interim until the error log is on main: shows the message as the log would.
void report_bad_game() {
    goto_xy(1, 22);
    put_string("Erreur - Mauvais chois de jeu.\a\r\n");
    wait_seconds(3);
}

}  // namespace

int16_t play_game(int n) {
    switch (n) {
        case 0:
            report_bad_game();
            wait_seconds(4);
            goto_xy(1, 22);
            clear_to_eol();
            return 0;
        case 1:
            return play_high_low();
        case 2:
            return play_baccarat();
        case 3:
            return play_draw_poker();
        case 4:
            return play_keno();
        case 5:
            return play_blackjack();
        case 6:
            return play_horse_race();
        default:
            return 0;
    }
}
