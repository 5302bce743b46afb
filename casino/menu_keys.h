// The keys the casino's own menus (game menu, settings, editor) share: the keypad moves of
// the mark and the line events that arrive while a menu waits.
#pragma once

// The item the mark goes to from `current` among `count` items: 8 up, 2 down, 7 the first,
// 1 the last (no wrap); `current` for any other key.
int keypad_item(int key, int current, int count);

enum class MenuEvent { kNone, kWarned, kEnded };

// Shows a line event read at a menu at (1, 22): kEnded for a lost line, an idle caller or
// time up; kWarned for the time warning, its line wiped after; kNone for any other key.
MenuEvent menu_key_event(int key);
