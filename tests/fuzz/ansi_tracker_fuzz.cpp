// The console's ANSI tracker, pure: whatever the door sends (its screens, the texts of its
// files), the cursor stays on the 80 x 25 screen, the attributes it keeps are one SGR
// sequence, and with a UTF-8 terminal text without escape sequences leaves as UTF-8 (the
// bytes of a sequence pass as they came). A byte 0xFF takes the next two as a cursor placed by the
// program. The first input byte picks UTF-8 or not.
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
    if (utf8 && std::memchr(data, 0x1B, size) == nullptr) FUZZ_CHECK(valid_utf8(out));
    const std::string sgr = tracker.attributes();
    FUZZ_CHECK(sgr.size() >= 4 && sgr.compare(0, 3, "\x1b[0") == 0 && sgr.back() == 'm');
    return 0;
}
