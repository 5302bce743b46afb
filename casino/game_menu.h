// The game menu: nine items, the keypad keys, the dispatch to games and settings.
#pragma once

#include "casino/door_state.h"

namespace casino {

// Runs the menu on the run's state: its position, the caller's record, the screen style.
void game_menu(DoorState& door);

}  // namespace casino
