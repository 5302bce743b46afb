// The date stamps and times of day that come from files (a player's last play date, a drop
// file's "hh:mm" fields): any text, even cut short, counts as a day number or a second of
// the day in range.
#include <string>

#include "fuzz_support.h"
#include "terminal/time_routines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);  // NUL-terminated
    const int32_t days = terminal::date_to_days(text.c_str());
    FUZZ_CHECK(days >= 0 && days <= 334 + 99 + 9999 * 365);
    const int32_t seconds = terminal::time_to_seconds(text.c_str());
    FUZZ_CHECK(seconds >= 0 && seconds <= 99 * 3600 + 99 * 60 + 99);
    return 0;
}
