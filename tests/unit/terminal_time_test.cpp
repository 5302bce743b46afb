/*
 * Pins down the date and time helpers with fixed tables and a fake clock. The conversions from
 * text are pure and are called directly, while date_stamp and wait_seconds take their time from
 * the installed fake host, so the elapsed time of a wait can be compared to the millisecond.
 */
#include <gtest/gtest.h>

#include "support/fake_host.h"
#include "terminal/time_routines.h"

namespace {

// A date is worth year * 365 plus the days before its month plus the day, with no leap days: Jan
// 15 1989 gives 725985 + 15 = 726000. The month may be in lower case, and an unknown one adds
// nothing.
TEST(DateToDays, Table) {
    struct Case {
        const char* stamp;
        int32_t days;
    };
    const Case cases[] = {
        {"Jan 15 1989", 726000},
        {"Jan 01 1900", 693501},
        {"Dec 31 1989", 334 + 31 + 1989 * 365},
        {"mar 01 2000", 59 + 1 + 2000 * 365},
        {"Xyz 10 2000", 10 + 2000 * 365},
    };
    for (const Case& c : cases) EXPECT_EQ(terminal::date_to_days(c.stamp), c.days) << c.stamp;
}

TEST(TimeToSeconds, Table) {
    EXPECT_EQ(terminal::time_to_seconds("00:00:00"), 0);
    EXPECT_EQ(terminal::time_to_seconds("23:59:59"), 86399);
    EXPECT_EQ(terminal::time_to_seconds("01:02:03"), 3723);
    EXPECT_EQ(terminal::time_to_seconds("12"), 43200);  // short text: missing fields are 0
}

TEST(DateStamp, FormatsTheLocalDate) {
    fake::ScopedFakeHost host;
    host->set_time(1989, 1, 15, 10, 0, 0);
    // Eleven characters and the closing zero.
    char stamp[12];
    terminal::date_stamp(stamp);
    EXPECT_STREQ(stamp, "Jan 15 1989");
    host->set_time(2026, 12, 5, 10, 0, 0);
    terminal::date_stamp(stamp);
    EXPECT_STREQ(stamp, "Dec 05 2026");
}

TEST(WaitSeconds, EndsAtTheNextSecondInTheSameBand) {
    struct Case {
        int hundredths;
        int64_t expectedMs;
    };
    // From hh:mm:59.hh: the wait ends at second 0 of the next minute, same band.
    const Case cases[] = {{0, 1000}, {30, 700}, {63, 370}, {64, 1000}, {99, 650}};
    for (const Case& c : cases) {
        fake::ScopedFakeHost host;
        host->set_time(2026, 12, 22, 10, 0, 59, c.hundredths);
        int64_t start = host->clock_.ms;
        terminal::wait_seconds(1);
        // Hundredths up to 63 wait for the next full second, so 59.30 takes 700 ms. From 64 on the
        // wait runs to .64 of the next second, so 59.99 takes 650 ms.
        EXPECT_EQ(host->clock_.ms - start, c.expectedMs) << c.hundredths;
        EXPECT_EQ(host->clock_.now().second, 0);
    }
}

TEST(WaitSeconds, CountOfSecondsAndZero) {
    fake::ScopedFakeHost host;
    int64_t start = host->clock_.ms;
    terminal::wait_seconds(0);
    terminal::wait_seconds(-3);
    EXPECT_EQ(host->clock_.ms, start);
    terminal::wait_seconds(5);
    EXPECT_EQ(host->clock_.ms - start, 5000);
    // Bounds the polling: at least half a second per sleep on average over the five seconds.
    EXPECT_LE(host->sleeps, 10);
}

}  // namespace
