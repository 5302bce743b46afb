// The one marker loop of the menus and games, and the keypad rule it moves by.
#include "ui/marker_loop.h"

#include <cstring>

#include "terminal/input.h"
#include "terminal/output.h"
#include "ui/line_events.h"
#include "ui/screen_style.h"

namespace ui {

// `count` must be at least 1, since "1" returns count - 1 unchecked. With 5 items, "2" on item 4
// stays at 4 and "1" goes to 4 from anywhere.
int keypad_item(int key, int current, int count) {
    switch (key) {
        case '8':
            return current > 0 ? current - 1 : current;
        case '2':
            return current < count - 1 ? current + 1 : current;
        case '7':
            return 0;
        case '1':
            return count - 1;
        default:
            return current;
    }
}

namespace {

// The item a choice-row key moves to: "4" left, "6" right, no wrap.
int row_item(int key, int current, int count) {
    if (key == '4') return current > 0 ? current - 1 : current;
    if (key == '6') return current < count - 1 ? current + 1 : current;
    return current;
}

// True when the event ends the visit (its message shown either way).
bool event_ends(const MarkerLoop& loop, int key) {
    if (loop.eventAtMessageLine) return game_key_event(key);
    return menu_key_event(key) == MenuEvent::kEnded;
}

}  // namespace

// `*choice` must come in within 0 to count - 1: it indexes `places` before any check. It is
// updated in place, so the caller finds the last marked item there whatever result ends the loop.
MarkerResult run_marker_loop(const ScreenStyle& screenStyle, const MarkerLoop& loop,
                             int16_t* choice, int* key) {
    auto put_marker = [&](int16_t at, const char* marker) {
        if (loop.places != nullptr) {
            terminal::goto_xy(loop.places[at].column, loop.places[at].row);
        } else {
            // Without a table the items stand on consecutive rows: firstRow 8 puts item 2 on row
            // 10.
            terminal::goto_xy(loop.column, loop.firstRow + at);
        }
        terminal::put_string(marker);
    };
    const bool menu = loop.keys == kOptionMenu;
    for (;;) {
        // Printed on every pass, which shows a move and also brings the cursor back to the choice
        // after a warning moved it to the message line.
        put_marker(*choice, screenStyle.markerSelected);
        int k = terminal::get_key();
        if (k < 0) {
            if (event_ends(loop, k)) return kMarkerEnded;
            continue;
        }
        // Tested before the exit keys, so Enter and space confirm even when exitKeys lists them.
        if (k == 13 || k == ' ') {
            // kConfirmNothing matches none of these tests and leaves the selected marker as it
            // stands.
            if (loop.confirm == kConfirmChosen) put_marker(*choice, screenStyle.markerChosen);
            if (loop.confirm == kConfirmEmpty) put_marker(*choice, screenStyle.markerEmpty);
            if (loop.confirm == kConfirmNormalColour) terminal::put_string(screenStyle.fgColour[7]);
            return kMarkerChosen;
        }
        if (menu && k == '*') return kMarkerRedraw;
        // In a choice row "*" and the digits other than "4" and "6" leave the item unchanged.
        int to = menu ? keypad_item(k, *choice, loop.count) : row_item(k, *choice, loop.count);
        // Only a real move erases the old marker; the new one is printed at the top of the next
        // pass.
        if (to != *choice) {
            put_marker(*choice, screenStyle.markerEmpty);
            *choice = int16_t(to);
        }
        if (k == 27 && loop.escape) return kMarkerEscape;
        // Reached after the move, so an exit key that is also a movement key returns with
        // `*choice` already changed.
        if (loop.exitKeys != nullptr && std::strchr(loop.exitKeys, k) != nullptr) {
            if (key != nullptr) *key = k;
            return kMarkerKey;
        }
    }
}

MarkerResult run_option_menu(const ScreenStyle& style, const MarkerPlace* places, int16_t count,
                             int16_t* choice) {
    // The fields left out keep their defaults: ESC and exit keys do nothing, so only a choice, a
    // redraw or an ending event returns.
    MarkerLoop loop{places, count, kOptionMenu, kConfirmChosen};
    return run_marker_loop(style, loop, choice);
}

MarkerResult run_choice_row(const ScreenStyle& style, const MarkerPlace* places, int16_t count,
                            int16_t* choice, ConfirmMark confirm, bool escape) {
    // No exit keys are set, so kMarkerKey cannot come back, and kMarkerEscape only when `escape`
    // is true.
    MarkerLoop loop{places, count, kChoiceRow, confirm, escape};
    return run_marker_loop(style, loop, choice);
}

}  // namespace ui
