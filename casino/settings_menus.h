// The pause and graphics settings of the game menu.
#pragma once

#include <cstdint>

int16_t pause_menu();
int16_t graphics_menu();
