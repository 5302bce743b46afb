// The marker loops of every menu and game: the selection marker moved over a column or a
// row of choices with the keypad keys until a choice, a redraw, a line event or a key that
// ends the loop.
#pragma once

#include <cstdint>

#include "ui/screen_style.h"

namespace ui {

// The item the mark goes to from `current` among `count` items: 8 up, 2 down, 7 the first,
// 1 the last (no wrap); `current` for any other key.
int keypad_item(int key, int current, int count);

struct MarkerPlace {
    int16_t column;  // where the "[ ]" of the choice starts
    int16_t row;
};

enum MarkerKeys : int16_t {
    kOptionMenu = 0,  // "8" up, "2" down, "7" first, "1" last, "*" redraw
    kChoiceRow = 1,   // "4" left, "6" right
};

// What is printed when a choice is confirmed: a marker on it, or the normal colour.
enum ConfirmMark : int16_t {
    kConfirmChosen = 0,
    kConfirmEmpty = 1,
    kConfirmNothing = 2,
    kConfirmNormalColour = 3,
};

struct MarkerLoop {
    const MarkerPlace* places;  // null: item i stands at (column, firstRow + i)
    int16_t count;
    MarkerKeys keys;
    ConfirmMark confirm;
    bool escape = false;             // ESC ends the loop with kMarkerEscape
    const char* exitKeys = nullptr;  // other keys that end the loop with kMarkerKey
    int16_t column = 0;
    int16_t firstRow = 0;
    // The games and the game menu put the cursor on the message line before a line
    // event's message; the settings menus and the editor leave that to the message.
    bool eventAtMessageLine = true;
};

enum MarkerResult : int16_t {
    kMarkerChosen = 0,  // Enter or space on *choice
    kMarkerRedraw = 1,  // "*" in an option menu
    kMarkerEscape = 2,  // ESC, where the loop takes it
    kMarkerKey = 3,     // one of exitKeys, stored in *key
    kMarkerEnded = -1,  // an ending line event, its message shown
};

// Prints style's markerSelected at *choice and reads keys until one ends the loop. Before a
// move markerEmpty is printed at the old place; a move at an edge does nothing.
MarkerResult run_marker_loop(const ScreenStyle& style, const MarkerLoop& loop, int16_t* choice,
                             int* key = nullptr);
// An option menu: the keys of kOptionMenu, markerChosen on the chosen option.
MarkerResult run_option_menu(const ScreenStyle& style, const MarkerPlace* places, int16_t count,
                             int16_t* choice);
// A choice row during play: "4" / "6", Enter or space confirms.
MarkerResult run_choice_row(const ScreenStyle& style, const MarkerPlace* places, int16_t count,
                            int16_t* choice, ConfirmMark confirm, bool escape = false);

}  // namespace ui
