// Time of day, date stamps, day counts and the seconds pause.
#include "terminal/time_routines.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/ascii.h"
#include "platform/decimal.h"
#include "platform/host.h"
#include "terminal/serial.h"

namespace terminal {

namespace {

const char* const kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const int kMonthOffsets[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// Decimal value of at most `width` characters of `text` from `from` (stops at a non-digit
// or the end of the text).
int32_t decimal_field(const char* text, size_t from, size_t width) {
    const size_t length = strnlen(text, from + width);
    if (length <= from) return 0;
    return int32_t(platform::decimal_saturating(std::string_view(text + from, length - from),
                                                platform::kDecimalDigits, 0, INT32_MAX));
}

// The hundredths band of the DOS clock: 0 for 0-63, 64 for 64-99.
int band(int hundredths) {
    return hundredths & 0xC0;
}

}  // namespace

int32_t time_to_seconds(const char* hhmmss) {
    return decimal_field(hhmmss, 0, 2) * 3600 + decimal_field(hhmmss, 3, 2) * 60 +
           decimal_field(hhmmss, 6, 2);
}

int32_t seconds_now() {
    platform::LocalTime t = platform::host().clock().now();
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return time_to_seconds(text);
}

int16_t date_stamp(char* buffer) {
    platform::LocalTime t = platform::host().clock().now();
    int month = (t.month >= 1 && t.month <= 12) ? t.month - 1 : 0;
    std::snprintf(buffer, 12, "%s %02d %04d", kMonthNames[month],
                  platform::clock_digits(t.day, 100), platform::clock_digits(t.year, 10000));
    return 0;
}

int32_t date_to_days(const char* stamp) {
    int32_t offset = 0;  // an unknown month counts as January
    for (int m = 0; m < 12; ++m) {
        if (platform::ascii_same_text(stamp, kMonthNames[m], 3)) offset = kMonthOffsets[m];
    }
    return offset + decimal_field(stamp, 4, 2) + decimal_field(stamp, 7, 4) * 365;
}

int16_t wait_seconds(int count) {
    platform::Host& h = platform::host();
    for (int i = 0; i < count; ++i) {
        // A pause is for the caller's eyes: once the line is gone nobody is there to read.
        if (carrier_lost() == 1) break;
        // Each second waited ends when the clock shows the next second in the same
        // hundredths band as at its start. Sleep up to that moment instead of reading
        // the clock in a loop.
        platform::LocalTime start = h.clock().now();
        const int targetSecond = (start.second + 1) % 60;
        const int targetBand = band(start.hundredths);
        h.sleep_ms(platform::ms_to_next_second(start) + targetBand * 10);
        for (int reading = 0; reading < 50; ++reading) {
            platform::LocalTime t = h.clock().now();
            if (t.second == start.second) {
                h.sleep_ms(platform::ms_to_next_second(t));  // woke early
            } else if (t.second == targetSecond && band(t.hundredths) < targetBand) {
                h.sleep_ms((targetBand - t.hundredths) * 10);
            } else {
                break;  // at the target, or past it (the clock jumped)
            }
        }
    }
    if (count <= 0) h.flush();
    return 0;
}

}  // namespace terminal
