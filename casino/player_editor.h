// The sysop's player editor, entered with Ctrl-E from the game menu.
#pragma once

#include <cstdint>

int16_t request_editor();     // 1 granted, 0 refused, -1 line event
int16_t run_player_editor();  // 0 back to the menu, non-zero the visit ends
