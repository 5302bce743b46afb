// Waiting for the caller: keys from the line and the local keyboard, with the carrier, the
// 180-second silence and the caller's time watched on every pass.
#include "terminal/input.h"

#include <algorithm>
#include <cstring>

#include "platform/host.h"
#include "terminal/caller_info.h"
#include "terminal/key_source.h"
#include "terminal/output.h"
#include "terminal/serial.h"
#include "terminal/sysop_keys.h"
#include "terminal/terminal_state.h"
#include "terminal/time_routines.h"

namespace terminal {

namespace {

constexpr int32_t kIdleLimit = 180;
constexpr int32_t kWarningSeconds = 300;
constexpr int32_t kDay = 86400;
constexpr int kLineMax = 80;

const char* token_for(int code) {
    switch (code) {
        case kKeyCarrierLost:
            return kTokenNoCarrier;
        case kKeyIdle:
            return kTokenNotActive;
        case kKeyTimeWarning:
            return kTokenTimeWarning;
        default:
            return kTokenTimeout;
    }
}

}  // namespace

namespace {

constexpr int32_t kLongestSleep = 60;  // seconds; a changed clock is seen within a minute

// Blocks until a key source may have something, or until the first second at which a test
// of the key wait begun at `keyWaitStart` can change its answer: the idle limit, the
// five-minute warning, the end of the caller's time.
void wait_for_key_or_event(int32_t keyWaitStart) {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    // In 64 bits: a drop file may give a leaving time at the very end of the 32-bit range.
    const int64_t clock = seconds_now();
    const int64_t since = clock < keyWaitStart ? clock + kDay : clock;
    int64_t seconds = int64_t(keyWaitStart) + kIdleLimit + 1 - since;
    if (callerInfo.comPort != 0) {
        const int64_t now = clock < callerInfo.timeEntered ? clock + kDay : clock;
        const int64_t leave = callerInfo.timeToLeave;
        if (terminal_state().timeWarningPending != 0)
            seconds = std::min(seconds, leave - kWarningSeconds + 1 - now);
        seconds = std::min(seconds, leave + 1 - now);
    }
    seconds = std::max<int64_t>(1, std::min<int64_t>(seconds, kLongestSleep));
    platform::Host& h = platform::host();
    h.wait_input(callerInfo.comPort,
                 int(seconds - 1) * 1000 + platform::ms_to_next_second(h.clock().now()));
}

}  // namespace

int16_t check_time_left() {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    if (callerInfo.comPort == 0) return 0;
    int32_t now = seconds_now();
    if (now < callerInfo.timeEntered) now += kDay;
    // A write that waits on the line ends with the caller's time too.
    serial_time_left(int64_t(callerInfo.timeToLeave) + 1 - now);
    if (now > callerInfo.timeToLeave) return -2;
    if (terminal_state().timeWarningPending == 0) return 0;
    if (now > int64_t(callerInfo.timeToLeave) - kWarningSeconds) {
        terminal_state().timeWarningPending = 0;
        return -1;
    }
    return 0;
}

int get_key() {
    const int32_t keyWaitStart = seconds_now();
    for (;;) {
        if (carrier_lost() == 1) return kKeyCarrierLost;
        int32_t now = seconds_now();
        if (now < keyWaitStart) now += kDay;
        if (now > keyWaitStart + kIdleLimit) return kKeyIdle;
        int16_t left = check_time_left();
        if (left == -1) return kKeyTimeWarning;
        if (left == -2) return kKeyTimeUp;
        int16_t source = poll_key_source();
        if (source == 1) return read_local_key();
        if (source == 2) {
            int ch = serial_read_char();
            if (ch != 0) return ch;
            continue;  // NUL bytes from the line are dropped
        }
        wait_for_key_or_event(keyWaitStart);
    }
}

int16_t get_line(char* buffer, char mask) {
    int i = 0;
    for (;;) {
        int k = get_key();
        if (k < 0) {
            std::strcpy(buffer, token_for(k));
            return 0;
        }
        if (k == 13) {
            buffer[i] = '\0';
            return 0;
        }
        if (k == 8) {
            if (i > 0) {
                --i;
                put_char(8);
            }
            continue;
        }
        if (k < 32) continue;
        if (i >= kLineMax) continue;
        buffer[i++] = char(k);
        put_char(mask != 0 ? mask : k);
    }
}

int16_t get_line_crlf(char* buffer) {
    get_line(buffer);
    put_string("\r\n");
    return 0;
}

namespace {

constexpr int64_t kDayMs = int64_t(kDay) * 1000;

int64_t ms_of_day(const platform::LocalTime& t) {
    return ((int64_t(t.hour) * 60 + t.minute) * 60 + t.second) * 1000 + t.hundredths * 10;
}

}  // namespace

int16_t wait_discarding_keys(int ms) {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    platform::Host& h = platform::host();
    const int64_t start = ms_of_day(h.clock().now());
    for (;;) {
        if (carrier_lost() == 1) return -1;
        // What has come is read and dropped; the wait below wakes for what comes next.
        for (int16_t source; (source = poll_key_source()) != 0;) {
            uint16_t key = 0;
            if (source == 1 && !read_raw_local_key(key)) break;
            if (source == 2) serial_read_char();
            if (carrier_lost() == 1) return -1;
        }
        int64_t now = ms_of_day(h.clock().now());
        if (now < start) now += kDayMs;  // past midnight
        const int64_t left = start + ms - now;
        if (left <= 0) return 0;
        h.wait_input(callerInfo.comPort, int(left));
    }
}

}  // namespace terminal
