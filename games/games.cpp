// The dispatch from the game menu to the six games.
#include "games/games.h"

#include "data/door_errors.h"
#include "data/error_log.h"
#include "terminal/output.h"
#include "terminal/time_routines.h"
#include "ui/message_line.h"

namespace games {

// Hands the seat to the game with the chosen number and returns that game's outcome unchanged,
// while a number without a game leads back to the menu.
PlayOutcome play_game(int n, const GameSeat& seat, const data::CasinoFiles& files,
                      const data::VisitRecords& visit) {
    switch (n) {
        case 0:
            data::log_error(files, visit, true,
                            data::logged_text(data::LoggedEvent::kGameChoiceOutOfRange));
            // The wait comes before the clearing, so the message line stays readable for four
            // seconds.
            terminal::wait_seconds(4);
            ui::clear_message_line();
            return PlayOutcome::kBackToMenu;
        case 1:
            return play_high_low(seat);
        case 2:
            return play_baccarat(seat);
        case 3:
            return play_draw_poker(seat);
        case 4:
            return play_keno(seat);
        case 5:
            return play_blackjack(seat);
        case 6:
            return play_horse_race(seat);
        // Negative numbers land here too, and nothing is logged for them.
        default:
            return PlayOutcome::kBackToMenu;
    }
}

}  // namespace games
