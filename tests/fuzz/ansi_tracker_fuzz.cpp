// The console's ANSI tracker, pure: whatever the door sends (its screens, the texts of its
// files), the cursor stays on the 80 x 25 screen, the attributes it keeps are one SGR
// sequence, only text, harmless controls, cursor moves, erases and colours leave for the
// terminal, and with a UTF-8 terminal all of it is UTF-8. A byte 0xFF takes the next two as a
// cursor placed by the program. The first input byte picks UTF-8 or not.
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "platform/ansi_tracker.h"

using platform::AnsiTracker;

namespace {

bool valid_utf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const uint8_t b = uint8_t(s[i]);
        const size_t n = b < 0x80         ? 1
                         : (b >> 5) == 6  ? 2
                         : (b >> 4) == 14 ? 3
                         : (b >> 3) == 30 ? 4
                                          : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k) {
            if ((uint8_t(s[i + k]) & 0xC0) != 0x80) return false;
        }
        i += n;
    }
    return true;
}

// Only what the tracker lets through: text, the controls BEL, BS, HT, LF, VT, FF and CR
// (and bytes 1-6, the card suits, for a CP437 terminal), and ESC [ with its parameters
// ended by H f A B C D J K or m.
bool harmless(const std::string& s, bool utf8) {
    for (size_t i = 0; i < s.size(); ++i) {
        const uint8_t b = uint8_t(s[i]);
        if (b == 0x1B) {
            if (i + 1 >= s.size() || s[i + 1] != '[') return false;
            size_t j = i + 2;
            while (j < s.size() && s[j] >= 0x20 && s[j] <= 0x3F) ++j;  // parameters
            if (j >= s.size() || std::strchr("HfABCDJKm", s[j]) == nullptr) return false;
            i = j;
        } else if (b < 0x20 && (b < 7 || b > 13) && (utf8 || b == 0)) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool utf8 = data[0] & 1;
    AnsiTracker tracker(utf8);
    std::string out;
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0xFF && i + 2 < size) {
            tracker.set_cursor(int(int8_t(data[i + 1])), int(int8_t(data[i + 2])));
            i += 2;
        } else {
            tracker.write(data[i], out);
        }
        FUZZ_CHECK(tracker.column() >= 0 && tracker.column() < AnsiTracker::kColumns);
        FUZZ_CHECK(tracker.row() >= 0 && tracker.row() <= AnsiTracker::kStatusRow);
    }
    if (utf8) FUZZ_CHECK(valid_utf8(out));
    FUZZ_CHECK(harmless(out, utf8));
    const std::string sgr = tracker.attributes();
    FUZZ_CHECK(sgr.size() >= 4 && sgr.compare(0, 3, "\x1b[0") == 0 && sgr.back() == 'm');
    return 0;
}
