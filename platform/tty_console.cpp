// The sysop's screen and keyboard on the program's terminal: the descriptors, the raw
// modes, the status bar drawn in PC colours, the keys read and decoded.
#include "platform/tty_console.h"

#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/ansi_colour.h"
#include "platform/cp437.h"
#include "platform/fd_io.h"
#include "platform/raw_mode.h"
#include "platform/signals.h"

namespace platform {

namespace {

constexpr int kColumns = AnsiTracker::kColumns;
constexpr int kStatusRow = AnsiTracker::kStatusRow;
constexpr int kWindowBottom = AnsiTracker::kWindowBottom;

// ANSI colour number of each PC colour 0-7 (black, blue, green, cyan, red, magenta,
// brown, white).

std::string attribute_sequence(uint8_t attr) {
    std::string s = "\033[0";
    if (attr & 0x08) s += ";1";
    if (attr & 0x80) s += ";5";
    s += ";3";
    s += ansi_colour_digit(attr);
    s += ";4";
    s += ansi_colour_digit(attr >> 4);
    s += "m";
    return s;
}

}  // namespace

struct TtyConsole::Modes {
    RawMode in;
    RawMode out;
    Modes(int inFd, int outFd) : in(inFd), out(outFd) {}
};

TtyConsole::TtyConsole(const TtyConsoleOptions& options)
    : options_(options), tracker_(options.utf8), keys_(options.utf8) {
    install_signal_handlers();
    modes_ = std::make_unique<Modes>(options_.inFd, options_.outFd);
}

TtyConsole::~TtyConsole() {
    if (started_) {
        end_status();
        out_ += kConsoleResetSequence;
    }
    flush();
    unregister_console_reset(resetSlot_);
    modes_.reset();
    if (options_.ownsFds) {
        close(options_.inFd);
        if (options_.outFd != options_.inFd) close(options_.outFd);
    }
}

// The first output sets the text window: rows 1-24 scroll, row 25 stays. Setting it puts
// the cursor at the top left.
void TtyConsole::start() {
    if (started_) return;
    started_ = true;
    winsize size{};
    if (ioctl(options_.outFd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0) {
        statusRow_ = size.ws_row > kStatusRow;
    }
    out_ += "\033[1;24r";
    tracker_.home();
    resetSlot_ = register_console_reset(options_.outFd);
}

void TtyConsole::end_status() {
    if (!inStatus_) return;
    inStatus_ = false;
    out_ += "\0338";
    out_ += tracker_.attributes();
}

void TtyConsole::write(uint8_t ch) {
    start();
    end_status();
    tracker_.write(ch, out_);
}

void TtyConsole::write_glyph(uint8_t ch) {
    start();
    end_status();
    tracker_.write_glyph(ch, out_);
}

void TtyConsole::flush() {
    end_status();
    if (out_.empty()) return;
    if (!outputDead_ &&
        write_all(options_.outFd, out_.data(), out_.size(), false) != WriteResult::kDone) {
        outputDead_ = true;  // the sysop's terminal is gone; nobody watches any more
    }
    out_.clear();
}

void TtyConsole::scroll_window() {
    start();
    end_status();
    if (tracker_.take_line_feed_scroll()) return;
    out_ += "\0337";
    out_ += cursor_position(0, kWindowBottom);
    out_ += "\n\0338";
}

void TtyConsole::get_cursor(int& col, int& row) {
    col = tracker_.column();
    row = tracker_.row();
}

void TtyConsole::set_cursor(int col, int row) {
    start();
    end_status();
    tracker_.set_cursor(col, row);
    out_ += cursor_position(tracker_.column(), tracker_.row());
}

void TtyConsole::write_cell(int col, int row, uint8_t ch, uint8_t attr) {
    if (col < 0 || col >= kColumns || row < 0 || row > kStatusRow) return;
    if (row == kStatusRow && !statusRow_) return;
    start();
    if (!inStatus_) {
        inStatus_ = true;
        out_ += "\0337";
        cellCol_ = cellRow_ = cellAttr_ = -1;
    }
    if (col != cellCol_ || row != cellRow_) out_ += cursor_position(col, row);
    if (attr != cellAttr_) out_ += attribute_sequence(attr);
    if (options_.utf8) {
        append_utf8(out_, cp437_glyph(ch));
    } else {
        out_ += (ch < 32 || ch == 127) ? ' ' : char(ch);
    }
    cellRow_ = row;
    cellCol_ = col + 1 < kColumns ? col + 1 : -1;  // past the last column: move again
    cellAttr_ = attr;
}

void TtyConsole::clear_all() {
    start();
    end_status();
    tracker_.forget_line_feed_scroll();
    out_ += "\033[0m\033[2J";
    out_ += tracker_.attributes();
}

void TtyConsole::hide_cursor() {
    start();
    out_ += "\033[?25l";
}

void TtyConsole::show_cursor() {
    start();
    out_ += "\033[?25h";
}

bool TtyConsole::read_available() {
    if (inputDead_) return false;
    pollfd p{options_.inFd, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return false;
    uint8_t buf[256];
    ssize_t n = read(options_.inFd, buf, sizeof buf);
    if (n > 0) {
        keys_.feed(buf, size_t(n));
        return true;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return false;
    inputDead_ = true;  // the terminal is gone: no more local keys
    return false;
}

bool TtyConsole::key_waiting() {
    if (keys_.has_key()) return true;
    read_available();
    while (keys_.pending() && !keys_.has_key()) {
        // An ESC with nothing behind it yet: the rest of a sequence comes at once, the
        // Escape key alone does not.
        if (!inputDead_ && wait_readable(options_.inFd, kEscapeWaitMs) && read_available()) {
            continue;
        }
        keys_.timeout();
    }
    return keys_.has_key();
}

uint16_t TtyConsole::read_key() {
    if (!key_waiting()) return 0;
    return keys_.next_key();
}

int TtyConsole::wait_fd() const {
    return inputDead_ ? -1 : options_.inFd;
}

bool environment_is_utf8() {
    locale_t loc = newlocale(LC_CTYPE_MASK, "", locale_t(0));
    if (loc == locale_t(0)) return false;
    const char* cs = nl_langinfo_l(CODESET, loc);
    bool utf8 = cs && (strcmp(cs, "UTF-8") == 0 || strcmp(cs, "utf8") == 0);
    freelocale(loc);
    return utf8;
}

}  // namespace platform
