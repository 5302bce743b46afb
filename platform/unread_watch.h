// How long the caller has left the door's output unread: the measure by which a caller
// who stops reading, or reads only a trickle, is taken as gone.
//
// The rule: the line is lost once the caller's unread time reaches the limit (60 s). The
// unread time is the sum, since the caller's last key, of the stretches during which
// output waited for him and none of it was read; a stretch counts only once it has lasted
// a twelfth of the limit (5 s), so a slow line that drains steadily (a modem at 1200 baud takes a little every
// second) never adds up, while a reader who takes a block now and then does: one who reads
// 8 KiB every 50 s is gone after about 60 s of it, one who stops reading 60 s after the
// last byte he read. A key from the caller starts the count again: a caller who types is
// there (and his time limit still ends the visit).
//
// What waits is sampled by the line (what it holds and what the system's queue of the
// descriptor holds, in whatever unit the system counts): it only shrinks when the caller
// reads. This class is the arithmetic alone, on times in milliseconds of one clock.
#pragma once

#include <cstdint>

namespace platform {

class UnreadWatch {
  public:
    static constexpr int64_t kLimitMs = 60000;

    explicit UnreadWatch(int64_t limitMs = kLimitMs) : limit_(limitMs), stretch_(limitMs / 12) {}

    // A look at what waits for the caller between two writes: less than at the last look
    // means he has read.
    void observe(int64_t now, int64_t queued);
    // What waits right after a write (more than before: the door's own bytes).
    void wrote(int64_t now, int64_t queued);
    // The caller typed something.
    void caller_typed(int64_t now);

    // The unread time at `now`, and whether it has reached the limit.
    int64_t unread_ms(int64_t now) const;
    bool exhausted(int64_t now) const { return unread_ms(now) >= limit_; }
    // Output waits for the caller.
    bool waiting() const { return start_ >= 0; }
    // Milliseconds until the limit is reached if nothing is read from now; -1 when nothing
    // waits.
    int64_t ms_left(int64_t now) const;
    // How often what waits is to be looked at while it waits (1 s of the 60 s limit), so that
    // a line that drains steadily is seen doing so well within the shortest stretch counted.
    int64_t look_ms() const { return stretch_ / 5 > 0 ? stretch_ / 5 : 1; }

  private:
    void close_stretch(int64_t now);

    int64_t limit_;
    int64_t stretch_;      // the shortest stretch that counts
    int64_t counted_ = 0;  // stretches closed since the caller's last key
    int64_t start_ = -1;   // start of the open stretch; -1 when nothing waits
    int64_t last_ = 0;     // what waited at the last look
};

}  // namespace platform
