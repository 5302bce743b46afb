// The time of day and the date, as the DOS clock gave them, and the timer read for the
// random seed.
#pragma once

#include <cstdint>

namespace platform {

struct LocalTime {
    int year = 1900;     // four digits
    int month = 1;       // 1-12
    int day = 1;         // 1-31
    int weekday = 0;     // 0 Sunday - 6 Saturday
    int hour = 0;        // 0-23
    int minute = 0;      // 0-59
    int second = 0;      // 0-59
    int hundredths = 0;  // 0-99
};

class Clock {
  public:
    virtual ~Clock() = default;
    // Local time of day and date.
    virtual LocalTime now() = 0;
    // 16 bits that change quickly (the interval timer of the PC): the random seed.
    virtual uint16_t timer_seed() = 0;
};

// A field of LocalTime as printed in a fixed width: its last digits below `modulus` (100
// for two digits, 10000 for four), 0 for a negative value, so the text keeps its width.
inline int clock_digits(int value, int modulus) {
    return value < 0 ? 0 : value % modulus;
}

// Milliseconds from `t` to the next change of its second, at least 1.
int ms_to_next_second(const LocalTime& t);

}  // namespace platform
