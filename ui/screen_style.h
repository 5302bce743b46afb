// The ANSI strings every screen draws with, loaded for the player's graphics mode.
#pragma once

#include <cstdint>

namespace ui {

enum GraphicsMode : int16_t { kModePlain = 0, kModeMac = 1, kModeIbm = 2, kModeIbmColour = 3 };

struct ScreenStyle {
    char markerSelected[16];
    char markerChosen[16];
    char markerEmpty[16];
    char attrNormal[16];
    char attrBold[16];
    char bgColour[24][16];
    char fgColour[16][16];
    char horizontalRule[79];  // 78 characters
};

// The style before any mode is loaded: empty strings and the CP437 rule.
ScreenStyle initial_screen_style();
// Loads the strings of graphics mode `mode` into `style` (nothing for an unknown mode).
void load_screen_style(ScreenStyle& style, int mode);
// Puts the CP437 rule back (the graphics menu does when it loads mode 2 or 3).
void restore_line_drawing_rule(ScreenStyle& style);

}  // namespace ui
