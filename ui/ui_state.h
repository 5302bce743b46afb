// The screens' part of the door's state (see terminal/terminal_state.h): the style loaded
// for the player's graphics mode. The screens are handed the style they draw with; the
// games' layer holds this part.
#pragma once

#include "ui/screen_style.h"

namespace ui {

struct UiState {
    ScreenStyle screenStyle = initial_screen_style();
};

}  // namespace ui
