// The pause and graphics settings of the game menu.
#pragma once

#include <cstdint>

#include "data/player_record.h"
#include "ui/screen_style.h"

// Each changes `currentPlayer` at once and draws with `style`; 1 when a line event ended
// the visit, else 0. The graphics menu loads the style of the mode chosen into `style`.
int16_t pause_menu(PlayerRecord& currentPlayer, const ui::ScreenStyle& style);
int16_t graphics_menu(PlayerRecord& currentPlayer, ui::ScreenStyle& style);
