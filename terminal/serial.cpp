// The caller's line as the program sees it: carrier, one byte in, one byte out.
#include "terminal/serial.h"

#include "platform/host.h"
#include "platform/signals.h"
#include "terminal/caller_info.h"
#include "terminal/terminal_state.h"

namespace terminal {

namespace {

constexpr int kDelete = 127;

platform::Line* line() {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    return platform::host().line(callerInfo.comPort);
}

}  // namespace

int16_t carrier_lost() {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    if (callerInfo.comPort == 0) {
        return (platform::hangup_received() || platform::host().console_gone(0)) ? 1 : 0;
    }
    platform::Line* l = line();
    return (l == nullptr || !l->carrier()) ? 1 : 0;
}

int16_t serial_data_ready() {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    if (callerInfo.comPort == 0) return 0;
    platform::Line* l = line();
    return (l != nullptr && l->data_ready()) ? 2 : 0;
}

int16_t serial_read_char() {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    if (callerInfo.comPort == 0) return 0;
    platform::Line* l = line();
    if (l == nullptr) return 0;
    int byte = l->read_byte();
    if (byte < 0) return 0;
    // A line that decodes the caller's characters (UTF-8) gives CP437 letters 128-255 as
    // typed; on a plain line bit 7 is noise and cleared.
    if (!l->eight_bit_input()) byte &= 0x7F;
    // Most terminals send DEL for their Backspace key; the program edits with backspace, as
    // the local keyboard gives it.
    return byte == kDelete ? int16_t(8) : int16_t(byte);
}

int16_t serial_send(int ch) {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    if (callerInfo.comPort == 0) return 0;
    if (carrier_lost() == 1) return -1;
    platform::Line* l = line();
    l->send(uint8_t(ch));
    if ((ch & 0xFF) == '\n') {
        for (int i = 0; i < callerInfo.lineFeedNulls; ++i) l->send(0);
    }
    return 0;
}

void serial_time_left(int64_t seconds) {
    if (terminal_state().callerInfo.comPort == 0) return;
    if (platform::Line* l = line()) l->set_time_left(seconds < 0 ? 0 : seconds * 1000);
}

}  // namespace terminal
