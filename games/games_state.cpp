/*
 * Returns the games' state to its starting values, base layer first.
 */
#include "games/games_state.h"

namespace games {

void GamesLayer::reset() {
    bbs::BbsLayer::reset();
    ui = ui::UiState{};
    table = TableState{};
}

}  // namespace games
