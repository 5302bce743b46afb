#include "games/games_state.h"

namespace games {

void GamesLayer::reset() {
    BbsLayer::reset();
    ui = UiState{};
    table = TableState{};
}

}  // namespace games
