// The two key sources and the wait on them.
#include "terminal/key_source.h"

#include "platform/host.h"
#include "terminal/caller_info.h"
#include "terminal/serial.h"
#include "terminal/terminal_state.h"

namespace terminal {

namespace {

platform::Console* console() {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    return platform::host().console(callerInfo.comPort);
}

}  // namespace

int16_t local_key_waiting() {
    platform::Console* local = console();
    return (local != nullptr && local->key_waiting()) ? 1 : 0;
}

bool local_console_gone() {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    return platform::host().console_gone(callerInfo.comPort);
}

int16_t poll_key_source() {
    if (local_key_waiting()) return 1;
    if (serial_data_ready() == 2) return 2;
    return 0;
}

bool read_raw_local_key(uint16_t& key) {
    platform::Console* local = console();
    if (local == nullptr) return false;
    key = local->read_key();
    return true;
}

void wait_for_key_source() {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    // Nothing a plain key wait tests changes within a second: sleep until the next second
    // of the clock, or until a key source wakes us.
    platform::Host& h = platform::host();
    h.wait_input(callerInfo.comPort, platform::ms_to_next_second(h.clock().now()));
}

}  // namespace terminal
