#include "casino/door_state.h"

#include <cstdio>
#include <cstdlib>

#include "terminal/terminal_state.h"

void DoorState::reset() {
    GamesLayer::reset();
    menu = GameMenuState{};
    editor = EditorFlags{};
    playTime = PlayTime{};
    words = TypedWords{};
}

DoorState& door_state() {
    auto* state = dynamic_cast<DoorState*>(&installed_door_state());
    if (state == nullptr) {
        std::fputs("mirabet: the door state installed is not the casino's\n", stderr);
        std::abort();
    }
    return *state;
}
