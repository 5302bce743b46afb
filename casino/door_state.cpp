#include "casino/door_state.h"

void DoorState::reset() {
    games::GamesLayer::reset();
    menu = GameMenuState{};
    editor = EditorFlags{};
    playTime = PlayTime{};
    words = TypedWords{};
}
