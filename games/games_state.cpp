#include "games/games_state.h"

void GamesLayer::reset() {
    BbsLayer::reset();
    ui = UiState{};
    table = TableState{};
}
