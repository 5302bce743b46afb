// The dispatch from the game menu to the six games.
#include "games/games.h"

#include "data/door_errors.h"
#include "data/error_log.h"
#include "terminal/output.h"
#include "terminal/time_routines.h"
#include "ui/message_line.h"

namespace games {

namespace {

// A game's result: 0 its "Sortie", anything else the end of the visit.
PlayOutcome outcome_of(int16_t gameResult) {
    return gameResult == 0 ? PlayOutcome::kBackToMenu : PlayOutcome::kVisitEnds;
}

}  // namespace

PlayOutcome play_game(int n, const GameSeat& seat, const CasinoFiles& files,
                      const VisitRecords& visit) {
    switch (n) {
        case 0:
            log_error(files, visit, true, logged_text(LoggedEvent::kGameChoiceOutOfRange));
            wait_seconds(4);
            ui::clear_message_line();
            return PlayOutcome::kBackToMenu;
        case 1:
            return outcome_of(play_high_low(seat));
        case 2:
            return outcome_of(play_baccarat(seat));
        case 3:
            return outcome_of(play_draw_poker(seat));
        case 4:
            return outcome_of(play_keno(seat));
        case 5:
            return outcome_of(play_blackjack(seat));
        case 6:
            return outcome_of(play_horse_race(seat));
        default:
            return PlayOutcome::kBackToMenu;
    }
}

}  // namespace games
