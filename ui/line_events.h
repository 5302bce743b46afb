// The line events (carrier lost, idle caller, five minutes left, time up) as the screens
// show them on the message line, and whether the visit must end.
#pragma once

namespace ui {

// Show the message of a line event at (1, 22); true when the visit must end, false after the
// time warning (its line wiped again) or for any other text or code.
bool show_line_event(const char* text);
bool show_key_event(int code);

enum class MenuEvent { kNone, kWarned, kEnded };

// Shows a line event read at a menu at (1, 22): kEnded for a lost line, an idle caller or
// time up; kWarned for the time warning, its line wiped after; kNone for any other key.
MenuEvent menu_key_event(int key);

// A negative key code read in a game. Ending events (-1, -2, -4) show their message and
// give true: the game ends. The five-minute warning (-3) is shown, the message line cleared,
// and gives false: the game reads keys on. Other codes give false.
bool game_key_event(int key);
// get_key for the games: the warning is handled here; -1 after an ending event (shown),
// otherwise the key code 1-127.
int read_game_key();
// A line read with get_line: true when it holds an ending event token (the message shown
// and 4 more seconds waited), false otherwise (the time warning is shown and the token
// stands as the typed text).
bool line_event_ends(const char* line);

}  // namespace ui
