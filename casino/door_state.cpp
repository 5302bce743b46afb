/*
 * Resets the base layer, then each of the door's own parts; a member added to DoorState needs its
 * line here.
 */
#include "casino/door_state.h"

namespace casino {

void DoorState::reset() {
    games::GamesLayer::reset();
    menu = GameMenuState{};
    editor = EditorFlags{};
    playTime = PlayTime{};
    words = TypedWords{};
}

}  // namespace casino
