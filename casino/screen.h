// What every screen shares: the casino header, the rule, the play-area clear, the messages
// of the line events, and the small string helpers of the start-up.
#pragma once

#include <cstdint>

int16_t draw_header(int colour);
int16_t draw_game_screen(int colour);
void clear_play_area();
// The colour string of the header for colour 0-7.
const char* header_colour(int colour);

// Show the message of a line event at (1, 22); -1 when the visit must end.
int16_t show_line_event(const char* text);
int16_t show_key_event(int code);

char* upper_copy_a(const char* text);
char* upper_copy_b(const char* text);
int16_t split_words(const char* line);
extern char wordTable[16][32];
