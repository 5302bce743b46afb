/*
 * Keeps the closed stretches summed in counted_ and at most one open stretch in start_, which
 * observe and wrote open and close and the two queries only read.
 */
#include "platform/unread_watch.h"

namespace platform {

void UnreadWatch::close_stretch(int64_t now) {
    if (start_ >= 0 && now - start_ >= stretch_) counted_ += now - start_;
    start_ = -1;
}

void UnreadWatch::observe(int64_t now, int64_t queued) {
    if (queued <= 0) {
        close_stretch(now);  // everything read
    } else if (start_ < 0) {
        start_ = now;
    } else if (queued < last_) {
        close_stretch(now);  // some of it read: a new stretch starts
        start_ = now;
    }
    last_ = queued > 0 ? queued : 0;
}

void UnreadWatch::wrote(int64_t now, int64_t queued) {
    if (queued <= 0) {
        close_stretch(now);
    } else if (start_ < 0) {
        start_ = now;
    }
    last_ = queued > 0 ? queued : 0;
}

void UnreadWatch::caller_typed(int64_t now) {
    counted_ = 0;
    // Output still waits, so the open stretch begins anew instead of ending.
    if (start_ >= 0) start_ = now;
}

int64_t UnreadWatch::unread_ms(int64_t now) const {
    int64_t open = start_ >= 0 ? now - start_ : 0;
    return counted_ + (open >= stretch_ ? open : 0);
}

int64_t UnreadWatch::ms_left(int64_t now) const {
    if (start_ < 0) return -1;
    const int64_t open = now - start_;
    // An open stretch counts nothing before its minimum: with 58000 of 60000 ms counted, the 2000
    // left are raised to 5000.
    int64_t target = limit_ - counted_;
    if (target < stretch_) target = stretch_;
    return target > open ? target - open : 0;
}

}  // namespace platform
