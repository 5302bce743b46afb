#include "platform/raw_mode.h"

#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

namespace {

// One saved terminal mode. The signal handlers read `used`, `fd` and `saved` only.
struct Slot {
    volatile sig_atomic_t used = 0;
    int fd = -1;
    dev_t device = 0;
    int owners = 0;
    termios saved{};
};

constexpr int kSlots = 8;
Slot slots[kSlots];

}  // namespace

RawMode::RawMode(int fd) {
    termios mode{};
    if (fd < 0 || !isatty(fd) || tcgetattr(fd, &mode) != 0) return;
    struct stat st {};
    if (fstat(fd, &st) != 0) return;
    for (int i = 0; i < kSlots; ++i) {
        if (slots[i].used && slots[i].device == st.st_rdev) {
            ++slots[i].owners;
            slot_ = i;
            return;
        }
    }
    for (int i = 0; i < kSlots; ++i) {
        if (slots[i].used) continue;
        Slot& s = slots[i];
        s.fd = fd;
        s.device = st.st_rdev;
        s.owners = 1;
        s.saved = mode;
        s.used = 1;
        slot_ = i;
        termios raw = mode;
        cfmakeraw(&raw);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(fd, TCSADRAIN, &raw);
        return;
    }
    abort();  // more terminals than the program ever opens
}

RawMode::~RawMode() {
    if (slot_ < 0) return;
    Slot& s = slots[slot_];
    if (--s.owners > 0) return;
    tcsetattr(s.fd, TCSADRAIN, &s.saved);
    s.used = 0;
}

void restore_all_terminals_from_signal() {
    for (int i = kSlots - 1; i >= 0; --i) {
        if (slots[i].used) tcsetattr(slots[i].fd, TCSANOW, &slots[i].saved);
    }
}

}  // namespace platform
