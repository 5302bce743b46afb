// What every screen shares: the casino header, the rule of row 21 and the play-area clear.
#pragma once

#include <cstdint>

#include "ui/screen_style.h"

namespace ui {

// Each draws with `style`, the strings of the caller's graphics mode; `graphicsMode` is the
// mode of the caller's record (the header's frame follows it).
void draw_header(const ScreenStyle& style, int graphicsMode, int colour);
void draw_game_screen(const ScreenStyle& style, int graphicsMode, int colour);
void clear_play_area(const ScreenStyle& style);
// The colour string of the header for colour 0-7.
const char* header_colour(const ScreenStyle& style, int colour);

}  // namespace ui
