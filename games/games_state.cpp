#include "games/games_state.h"

namespace games {

void GamesLayer::reset() {
    BbsLayer::reset();
    ui = ui::UiState{};
    table = TableState{};
}

}  // namespace games
