// What every screen shares: the casino header, the rule of row 21 and the play-area clear.
#pragma once

#include <cstdint>

void draw_header(int colour);
void draw_game_screen(int colour);
void clear_play_area();
// The colour string of the header for colour 0-7.
const char* header_colour(int colour);
