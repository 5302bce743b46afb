#include "platform/clock.h"

#include <time.h>

#include "platform/linux_host.h"

namespace platform {

int ms_to_next_second(const LocalTime& t) {
    int ms = (100 - t.hundredths) * 10;
    return ms < 1 ? 1 : ms;
}

LocalTime SystemClock::now() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    time_t secs = ts.tv_sec;
    tm local{};
    localtime_r(&secs, &local);
    LocalTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.weekday = local.tm_wday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second reads as 59
    t.hundredths = int(ts.tv_nsec / 10000000);
    return t;
}

uint16_t SystemClock::timer_seed() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    uint64_t ns = uint64_t(ts.tv_sec) * 1000000000u + uint64_t(ts.tv_nsec);
    return uint16_t(ns ^ (ns >> 16) ^ (ns >> 32) ^ (ns >> 48));
}

}  // namespace platform
