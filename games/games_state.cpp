#include "games/games_state.h"

#include <cstdio>
#include <cstdlib>

#include "terminal/terminal_state.h"

void GamesLayer::reset() {
    BbsLayer::reset();
    ui = UiState{};
    table = TableState{};
}

namespace {

GamesLayer& games_layer() {
    auto* layer = dynamic_cast<GamesLayer*>(&installed_door_state());
    if (layer == nullptr) {
        std::fputs("mirabet: the door state installed has no table nor screen style\n", stderr);
        std::abort();
    }
    return *layer;
}

}  // namespace

UiState& ui_state() {
    return games_layer().ui;
}
