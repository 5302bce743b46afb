// The messages of the line events, one table for the key codes and the line tokens.
#include "ui/line_events.h"

#include <cstring>

#include "terminal/input.h"
#include "terminal/output.h"
#include "terminal/time_routines.h"
#include "ui/message_line.h"

using namespace terminal;

namespace ui {

namespace {

// One row of the event table: `token` is matched against a line that was read, `code` against a
// key, and both lookups end in show_event.
struct LineEvent {
    const char* token;
    int code;
    const char* message;
    int pause;
    bool ends;
};

// The message of each line event, its pause and whether the visit ends.
const LineEvent kLineEvents[] = {
    {"~NO_CARRIER", kKeyCarrierLost, "Erreur - Pas de ligne, Fin de la Partie!!!", 4, true},
    {"~NOT_ACTIVE", kKeyIdle, "Erreur - Pas de ligne, Fin de la Partie!!!", 4, true},
    {"~TIME_WARNING", kKeyTimeWarning, "ATTENTION - Il reste 5 minutes a la Partie!!!", 5, false},
    {"~TIMEOUT", kKeyTimeUp, "Desolee - Il ne vous reste plus de temps!!!", 4, true},
};

// True when the event shown ends the visit.
bool show_event(const LineEvent* event) {
    // The cursor moves before the null check, so an unmatched text or code also leaves it at the
    // message position.
    goto_xy(kMessageColumn, kMessageRow);
    if (event == nullptr) return false;
    put_string(event->message);
    put_char(7);
    wait_seconds(event->pause);
    // An ending message stays on the screen; the warning is wiped after its 5 seconds because play
    // goes on.
    if (!event->ends) {
        goto_xy(kMessageColumn, kMessageRow);
        clear_to_eol();
        return false;
    }
    return true;
}

}  // namespace

bool show_line_event(const char* text) {
    const LineEvent* found = nullptr;
    for (const LineEvent& e : kLineEvents) {
        // The whole text must match, case included, so a typed line that merely contains a token
        // is ordinary input.
        if (std::strcmp(text, e.token) == 0) found = &e;
    }
    return show_event(found);
}

bool show_key_event(int code) {
    const LineEvent* found = nullptr;
    for (const LineEvent& e : kLineEvents) {
        if (code == e.code) found = &e;
    }
    return show_event(found);
}

MenuEvent menu_key_event(int key) {
    switch (key) {
        case kKeyCarrierLost:
        case kKeyIdle:
        case kKeyTimeUp:
            // The result can be ignored here, since the case label already settles that the visit
            // ends.
            show_key_event(key);
            return MenuEvent::kEnded;
        case kKeyTimeWarning:
            show_key_event(key);
            clear_message_line();
            return MenuEvent::kWarned;
        default:
            return MenuEvent::kNone;
    }
}

bool game_key_event(int key) {
    switch (key) {
        case kKeyCarrierLost:
        case kKeyIdle:
        case kKeyTimeUp:
        case kKeyTimeWarning:
            goto_xy(kMessageColumn, kMessageRow);
            // The warning comes back as kWarned and so gives false, which keeps the caller reading
            // keys.
            return menu_key_event(key) == MenuEvent::kEnded;
        default:
            return false;
    }
}

int read_game_key() {
    for (;;) {
        int key = get_key();
        // Zero and unknown negative codes are not returned: game_key_event gives false for them
        // and the loop reads again.
        if (key > 0) return key;
        // Every ending event becomes -1, so the caller cannot tell an idle caller from time up.
        if (game_key_event(key)) return -1;
    }
}

bool line_event_ends(const char* line) {
    if (!show_line_event(line)) return false;
    // This adds to the 4 seconds show_event has already waited, 8 in all.
    wait_seconds(4);
    return true;
}

}  // namespace ui
