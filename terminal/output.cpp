// Every character the program shows goes through emit_char: once to the local console for
// the sysop, once to the caller's line.
#include "terminal/output.h"

#include <cstdio>
#include <cstring>

#include "platform/ascii.h"
#include "platform/cp437.h"
#include "platform/host.h"
#include "terminal/caller_info.h"
#include "terminal/serial.h"
#include "terminal/terminal_state.h"

namespace terminal {

namespace {

constexpr int kWindowBottom = 23;
constexpr int kStatusRow = 24;

platform::Console* console() {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    return platform::host().console(callerInfo.comPort);
}

// The local screen shows the caller's output in local play, or while the sysop snoops.
bool local_copy_shown() {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    return callerInfo.comPort == 0 || callerInfo.sysopSnoop == '1';
}

// Where the output stands in an ANSI sequence. Upper-case folding is for the text a caller
// reads: the final letter of a sequence ("m" of ESC "[0m") keeps its case, or the caller's
// terminal would take a colour change for another command (ESC "[0M" deletes lines).
// True when `byte`, the next byte sent, belongs to the text and not to a sequence.
bool is_text(uint8_t byte) {
    OutputSequence& sequence = terminal_state().outputSequence;
    switch (sequence) {
        case OutputSequence::kText:
            if (byte != 27) return true;
            sequence = OutputSequence::kEscape;
            return false;
        case OutputSequence::kEscape:
            sequence = byte == '[' ? OutputSequence::kControl : OutputSequence::kText;
            return false;
        case OutputSequence::kControl:
            if (byte >= 0x40 && byte <= 0x7E) sequence = OutputSequence::kText;
            return false;
    }
    return true;
}

}  // namespace

void reset_output_sequence() {
    terminal_state().outputSequence = OutputSequence::kText;
}

void flush_output() {
    platform::host().flush();
}

int16_t emit_char(int ch) {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    const bool text = is_text(uint8_t(ch));
    if (callerInfo.upperCaseOnly != 0 && text) ch = platform::ascii_upper(ch);
    local_char(ch);
    if (callerInfo.comPort != 0) serial_send(ch);
    return 0;
}

namespace {

// The local copy of one byte of outside text, as its glyph.
void local_glyph(uint8_t byte) {
    if (!local_copy_shown()) return;
    if (platform::Console* local = console()) local->write_glyph(byte);
}

}  // namespace

int16_t put_outside_text(const char* text) {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    for (const char* p = text; *p != '\0'; ++p) {
        int ch = static_cast<unsigned char>(*p);
        if (callerInfo.upperCaseOnly != 0) ch = platform::ascii_upper(ch);
        local_glyph(uint8_t(ch));
        if (callerInfo.comPort != 0) serial_send(platform::harmless_byte(uint8_t(ch)));
    }
    return 0;
}

int16_t echo_caller_key(int ch) {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    const uint8_t byte = uint8_t(ch);
    if (byte == '\r' || byte == 8 || (byte >= 32 && byte != 127)) return put_char(ch);
    local_glyph(byte);
    if (callerInfo.comPort != 0) serial_send(ch);
    return 0;
}

int16_t put_char(int ch) {
    emit_char(ch);
    if ((ch & 0xFF) == 8) {
        emit_char(' ');
        emit_char(8);
    }
    return 0;
}

int16_t put_string(const char* text) {
    for (const char* p = text; *p != '\0'; ++p) put_char(static_cast<unsigned char>(*p));
    return 0;
}

int16_t put_backspaces(int count) {
    for (int i = 0; i < count; ++i) put_char(8);
    return 0;
}

int16_t goto_xy(int column, int row) {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    if (callerInfo.graphicsLevel != 2) return 1;
    char sequence[32];
    std::snprintf(sequence, sizeof sequence, "\033[%d;%dH", row + 1, column + 1);
    put_string(sequence);
    terminal_state().lineCounter = int16_t(row);
    return 0;
}

int16_t clear_to_eol() {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    if (callerInfo.graphicsLevel == 2) {
        put_char(27);
        put_char('[');
        put_char('K');
    }
    return 0;
}

int16_t clear_screen() {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    if (callerInfo.graphicsLevel == 2) {
        // Erase the display, then home the cursor: ANSI-BBS terminals home on the erase
        // itself, the VT100-style terminals of many callers today only on the move.
        put_string("\033[2J\033[H");
        terminal_state().lineCounter = 0;
        draw_status_line();
        set_local_cursor(0, 0);
    } else {
        put_char('\r');
        for (int i = 0; i < 25; ++i) put_char('\n');
    }
    return 0;
}

int16_t local_char(int ch) {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    if (!local_copy_shown()) return 0;
    const uint8_t byte = uint8_t(ch);
    platform::Console* local = console();
    // With a remote caller the bell rings only at the caller's end.
    if (local != nullptr && !(callerInfo.comPort != 0 && byte == 7)) local->write(byte);
    if (byte == '\n') {
        int16_t& lineCounter = terminal_state().lineCounter;
        ++lineCounter;
        if (lineCounter > kWindowBottom) {
            int column = 0;
            int row = 0;
            get_local_cursor(&column, &row);
            if (local != nullptr) local->scroll_window();
            set_local_cursor(0, kWindowBottom);
            terminal_state().lineCounter = kWindowBottom;
        }
    }
    return 0;
}

int16_t local_string(const char* text) {
    for (const char* p = text; *p != '\0'; ++p) local_char(static_cast<unsigned char>(*p));
    return 0;
}

int16_t set_status_line(const char* text, int foreground, int background) {
    // Like a string copy into the 80-character bar: cells past the terminator keep what
    // they held.
    size_t n = strnlen(text, 80);
    TerminalState& state = terminal_state();
    std::memcpy(state.statusLine, text, n);
    if (n < 80) state.statusLine[n] = '\0';
    state.statusLine[80] = '\0';
    state.statusAttribute = uint8_t(foreground + background * 16);
    return 0;
}

int16_t draw_status_line() {
    if (!local_copy_shown()) return 0;
    platform::Console* local = console();
    if (local == nullptr) return 0;
    int column = 0;
    int row = 0;
    local->get_cursor(column, row);
    const TerminalState& state = terminal_state();
    for (int c = 0; c < 80; ++c) {
        local->write_cell(c, kStatusRow, uint8_t(state.statusLine[c]), state.statusAttribute);
    }
    local->set_cursor(column, row > kWindowBottom ? kWindowBottom : row);
    return 0;
}

int16_t clear_local_screen() {
    if (platform::Console* local = console()) local->clear_all();
    return 0;
}

int16_t get_local_cursor(int* column, int* row) {
    *column = 0;
    *row = 0;
    if (platform::Console* local = console()) local->get_cursor(*column, *row);
    return 0;
}

int16_t set_local_cursor(int column, int row) {
    if (platform::Console* local = console()) local->set_cursor(column, row);
    return 0;
}

int16_t hide_local_cursor() {
    if (platform::Console* local = console()) local->hide_cursor();
    return 0;
}

int16_t show_local_cursor() {
    if (platform::Console* local = console()) local->show_cursor();
    return 0;
}

}  // namespace terminal
