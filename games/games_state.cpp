#include "games/games_state.h"

#include <cstdio>
#include <cstdlib>

#include "terminal/terminal_state.h"

void GamesLayer::reset() {
    UiLayer::reset();
    table = TableState{};
}

TableState& table_state() {
    auto* layer = dynamic_cast<GamesLayer*>(&installed_door_state());
    if (layer == nullptr) {
        std::fputs("mirabet: the door state installed has no table\n", stderr);
        std::abort();
    }
    return layer->table;
}
