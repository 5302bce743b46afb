// The pause and graphics settings of the game menu.
#pragma once

#include "data/player_record.h"
#include "ui/screen_style.h"

namespace casino {

// Each changes `currentPlayer` at once and draws with `style`; true when a line event ended
// the visit, false back to the menu. The graphics menu loads the style of the mode chosen
// into `style`.
bool pause_menu(data::PlayerRecord& currentPlayer, const ui::ScreenStyle& style);
bool graphics_menu(data::PlayerRecord& currentPlayer, ui::ScreenStyle& style);

}  // namespace casino
