// The caller's unread time: a stopped reader, a steady slow line, a trickle, and a key.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/unread_watch.h"

namespace {

using platform::UnreadWatch;

// A caller at one end of the line, looked at once a second for `seconds`, with `queued`
// giving what waits for him at each second; the second at which the line is lost, or -1.
template <typename Queue>
int64_t lost_at(UnreadWatch& w, int64_t seconds, Queue queued) {
    w.wrote(0, queued(0));
    for (int64_t s = 1; s <= seconds; ++s) {
        w.observe(s * 1000, queued(s));
        if (w.exhausted(s * 1000)) return s;
    }
    return -1;
}

TEST(UnreadWatch, ACallerWhoStopsReadingIsGoneAfterTheLimit) {
    UnreadWatch w;
    EXPECT_EQ(lost_at(w, 600, [](int64_t) { return 4096; }), 60);
}

TEST(UnreadWatch, ASlowLineThatDrainsEverySecondNeverAddsUp) {
    // 2400 baud behind a full buffer: 240 bytes read each second, for ten minutes.
    UnreadWatch w;
    EXPECT_EQ(lost_at(w, 600, [](int64_t s) { return 200000 - 240 * s; }), -1);
}

TEST(UnreadWatch, ATrickleIsCountedAcrossItsReads) {
    struct {
        int every;  // seconds between two reads
        int64_t lostAt;
    } const cases[] = {{50, 60}, {20, 60}, {6, 60}, {4, -1}};
    for (const auto& c : cases) {
        UnreadWatch w;
        const int every = c.every;
        EXPECT_EQ(lost_at(w, 600, [every](int64_t s) { return 900000 - 8192 * (s / every); }),
                  c.lostAt)
            << "a read every " << c.every << " s";
    }
}

TEST(UnreadWatch, AKeyFromTheCallerStartsTheCountAgain) {
    UnreadWatch w;
    w.wrote(0, 100);
    w.observe(50000, 100);
    EXPECT_EQ(w.unread_ms(50000), 50000);
    w.caller_typed(50000);
    EXPECT_EQ(w.unread_ms(50000), 0);
    EXPECT_EQ(w.ms_left(50000), 60000);
    EXPECT_FALSE(w.exhausted(109999));
    EXPECT_TRUE(w.exhausted(110000));
}

TEST(UnreadWatch, NothingWaitsOnceAllIsRead) {
    UnreadWatch w;
    EXPECT_FALSE(w.waiting());
    EXPECT_EQ(w.ms_left(0), -1);
    w.wrote(0, 3000);
    EXPECT_TRUE(w.waiting());
    EXPECT_EQ(w.ms_left(1000), 59000);
    w.observe(2000, 0);
    EXPECT_FALSE(w.waiting());
    EXPECT_EQ(w.unread_ms(100000), 0);  // a short stretch is not counted
    // A counted stretch stays counted: the next one needs only the rest.
    w.wrote(10000, 50);
    w.observe(40000, 0);
    EXPECT_EQ(w.unread_ms(40000), 30000);
    w.wrote(41000, 50);
    EXPECT_EQ(w.ms_left(41000), 30000);
}

}  // namespace
