// The dispatch from the game menu to the six games.
#include "games/games.h"

#include "data/error_log.h"
#include "terminal/output.h"
#include "terminal/time_routines.h"
#include "ui/message_line.h"

int16_t play_game(int n) {
    switch (n) {
        case 0:
            log_error(1, "Erreur - Mauvais chois de jeu.\a");
            wait_seconds(4);
            clear_message_line();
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
