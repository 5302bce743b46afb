#include "casino/door_state.h"

void DoorState::reset() {
    GamesLayer::reset();
    menu = GameMenuState{};
    editor = EditorFlags{};
    playTime = PlayTime{};
    words = TypedWords{};
}
