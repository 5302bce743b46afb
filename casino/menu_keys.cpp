#include "casino/menu_keys.h"

#include "casino/screen.h"
#include "terminal/input.h"
#include "terminal/output.h"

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

MenuEvent menu_key_event(int key) {
    switch (key) {
        case kKeyCarrierLost:
        case kKeyIdle:
        case kKeyTimeUp:
            show_key_event(key);
            return MenuEvent::kEnded;
        case kKeyTimeWarning:
            show_key_event(key);
            goto_xy(1, 22);
            clear_to_eol();
            return MenuEvent::kWarned;
        default:
            return MenuEvent::kNone;
    }
}
