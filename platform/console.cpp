#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/cp437.h"
#include "platform/fd_io.h"
#include "platform/raw_mode.h"
#include "platform/signals.h"
#include "platform/tty_console.h"

namespace platform {

namespace {

constexpr int kColumns = 80;
constexpr int kWindowBottom = 23;  // last row of the scrolling text window
constexpr int kStatusRow = 24;
constexpr size_t kMaxSequence = 32;

// ANSI colour number of each PC colour 0-7 (black, blue, green, cyan, red, magenta,
// brown, white).
constexpr char kAnsiColour[8] = {'0', '4', '2', '6', '1', '5', '3', '7'};

std::string cursor_position(int col, int row) {
    return "\033[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
}

std::string attribute_sequence(uint8_t attr) {
    std::string s = "\033[0";
    if (attr & 0x08) s += ";1";
    if (attr & 0x80) s += ";5";
    s += ";3";
    s += kAnsiColour[attr & 7];
    s += ";4";
    s += kAnsiColour[(attr >> 4) & 7];
    s += "m";
    return s;
}

// Splits "1;31" into its numbers; an empty field is 0.
std::vector<int> numbers(const std::string& params) {
    std::vector<int> v;
    int cur = 0;
    bool any = false;
    for (char c : params) {
        if (c >= '0' && c <= '9') {
            cur = std::min(cur * 10 + (c - '0'), 9999);
            any = true;
        } else if (c == ';' || c == ':') {
            v.push_back(cur);
            cur = 0;
            any = true;
        }
    }
    if (any) v.push_back(cur);
    return v;
}

}  // namespace

void TtyConsole::Sgr::apply(const std::string& params) {
    std::vector<int> v = numbers(params);
    if (v.empty()) v.push_back(0);
    for (size_t i = 0; i < v.size(); ++i) {
        int p = v[i];
        switch (p) {
            case 0:
                *this = Sgr();
                break;
            case 1:
                bold = true;
                break;
            case 2:
                faint = true;
                break;
            case 3:
                italic = true;
                break;
            case 4:
                underline = true;
                break;
            case 5:
            case 6:
                blink = true;
                break;
            case 7:
                reverse = true;
                break;
            case 8:
                conceal = true;
                break;
            case 21:
            case 22:
                bold = faint = false;
                break;
            case 23:
                italic = false;
                break;
            case 24:
                underline = false;
                break;
            case 25:
                blink = false;
                break;
            case 27:
                reverse = false;
                break;
            case 28:
                conceal = false;
                break;
            case 39:
                fg.clear();
                break;
            case 49:
                bg.clear();
                break;
            case 38:
            case 48: {
                std::string& target = p == 38 ? fg : bg;
                std::string colour = std::to_string(p);
                size_t take = 0;
                if (i + 1 < v.size() && v[i + 1] == 5) take = 2;
                if (i + 1 < v.size() && v[i + 1] == 2) take = 4;
                if (i + take >= v.size()) take = v.size() - 1 - i;
                for (size_t k = 1; k <= take; ++k) colour += ";" + std::to_string(v[i + k]);
                i += take;
                target = colour;
                break;
            }
            default:
                if ((p >= 30 && p <= 37) || (p >= 90 && p <= 97)) fg = std::to_string(p);
                if ((p >= 40 && p <= 47) || (p >= 100 && p <= 107)) bg = std::to_string(p);
                break;
        }
    }
}

std::string TtyConsole::Sgr::sequence() const {
    std::string s = "\033[0";
    if (bold) s += ";1";
    if (faint) s += ";2";
    if (italic) s += ";3";
    if (underline) s += ";4";
    if (blink) s += ";5";
    if (reverse) s += ";7";
    if (conceal) s += ";8";
    if (!fg.empty()) s += ";" + fg;
    if (!bg.empty()) s += ";" + bg;
    return s + "m";
}

struct TtyConsole::Modes {
    RawMode in;
    RawMode out;
    Modes(int inFd, int outFd) : in(inFd), out(outFd) {}
};

TtyConsole::TtyConsole(const TtyConsoleOptions& options) : options_(options), keys_(options.utf8) {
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
    col_ = row_ = 0;
    wrapPending_ = false;
    resetSlot_ = register_console_reset(options_.outFd);
}

void TtyConsole::end_status() {
    if (!inStatus_) return;
    inStatus_ = false;
    out_ += "\0338";
    out_ += sgr_.sequence();
}

void TtyConsole::write(uint8_t ch) {
    start();
    end_status();
    switch (state_) {
        case State::kText:
            outside_sequence(ch);
            return;
        case State::kEscape:
            if (ch == '[') {
                sequence_ += '[';
                state_ = State::kControlSequence;
                return;
            }
            state_ = State::kText;
            if (ch == 27) {  // a lone ESC, then a new one
                out_ += sequence_;
                state_ = State::kEscape;
                return;
            }
            out_ += sequence_;
            out_ += char(ch);
            lineFeedScrolled_ = false;
            return;
        case State::kControlSequence:
            if (ch >= 0x40 && ch <= 0x7E) {
                sequence_ += char(ch);
                state_ = State::kText;
                control_sequence();
                return;
            }
            if (ch >= 0x20 && ch <= 0x3F && sequence_.size() < kMaxSequence) {
                sequence_ += char(ch);
                return;
            }
            // Not a sequence the terminal would finish: pass what came and go on with
            // this byte as text.
            out_ += sequence_;
            state_ = State::kText;
            outside_sequence(ch);
            return;
    }
}

void TtyConsole::outside_sequence(uint8_t ch) {
    if (ch == 27) {
        state_ = State::kEscape;
        sequence_ = "\033";
    } else {
        text_byte(ch);
    }
}

void TtyConsole::text_byte(uint8_t ch) {
    lineFeedScrolled_ = false;
    switch (ch) {
        case 0:
            return;
        case 7:
            out_ += char(ch);
            return;
        case 8:
            out_ += char(ch);
            if (col_ > 0 && !wrapPending_) --col_;
            wrapPending_ = false;
            return;
        case 9:
            out_ += char(ch);
            col_ = std::min(kColumns - 1, (col_ / 8 + 1) * 8);
            return;
        case 10:
        case 11:
        case 12:
            out_ += char(ch);
            line_feed();
            return;
        case 13:
            out_ += char(ch);
            col_ = 0;
            wrapPending_ = false;
            return;
        default:
            break;
    }
    if (options_.utf8) {
        append_utf8(out_, cp437_to_unicode(ch));
        advance();
        return;
    }
    out_ += char(ch);
    if (ch >= 32 && ch != 127) advance();
}

void TtyConsole::line_feed() {
    if (row_ == kWindowBottom) {
        lineFeedScrolled_ = true;  // the terminal has scrolled the window itself
    } else if (row_ < kWindowBottom) {
        ++row_;
    }
}

void TtyConsole::advance() {
    if (wrapPending_) {
        wrapPending_ = false;
        col_ = 0;
        if (row_ < kWindowBottom) ++row_;
    }
    if (col_ == kColumns - 1) {
        wrapPending_ = true;
    } else {
        ++col_;
    }
}

void TtyConsole::move_to(int col, int row) {
    col_ = std::clamp(col, 0, kColumns - 1);
    row_ = std::clamp(row, 0, kStatusRow);
    wrapPending_ = false;
}

void TtyConsole::control_sequence() {
    lineFeedScrolled_ = false;
    char final = sequence_.back();
    std::string params = sequence_.substr(2, sequence_.size() - 3);
    bool priv = !params.empty() && (params[0] < '0' || params[0] > ';');
    if (priv) {
        out_ += sequence_;
        return;
    }
    std::vector<int> v = numbers(params);
    auto arg = [&](size_t i, int def) { return i < v.size() && v[i] > 0 ? v[i] : def; };
    switch (final) {
        case 'H':
        case 'f':
            out_ += sequence_;
            move_to(arg(1, 1) - 1, arg(0, 1) - 1);
            return;
        case 'J':
            out_ += sequence_;
            if ((v.empty() ? 0 : v[0]) == 2) {
                // The DOS console homes the cursor when it clears the screen.
                out_ += "\033[H";
                move_to(0, 0);
            }
            return;
        case 'A':
            out_ += sequence_;
            move_to(col_, std::max(0, row_ - arg(0, 1)));
            return;
        case 'B':
            out_ += sequence_;
            move_to(col_, row_ > kWindowBottom ? row_ : std::min(kWindowBottom, row_ + arg(0, 1)));
            return;
        case 'C':
            out_ += sequence_;
            move_to(col_ + arg(0, 1), row_);
            return;
        case 'D':
            out_ += sequence_;
            move_to(col_ - arg(0, 1), row_);
            return;
        case 's':
            // Kept here, so that the terminal's own saved cursor stays free for the
            // status bar.
            savedCol_ = col_;
            savedRow_ = row_;
            return;
        case 'u':
            move_to(savedCol_, savedRow_);
            out_ += cursor_position(col_, row_);
            return;
        case 'm':
            out_ += sequence_;
            sgr_.apply(params);
            return;
        default:
            out_ += sequence_;
            return;
    }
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
    if (lineFeedScrolled_) {
        lineFeedScrolled_ = false;
        return;
    }
    out_ += "\0337";
    out_ += cursor_position(0, kWindowBottom);
    out_ += "\n\0338";
}

void TtyConsole::get_cursor(int& col, int& row) {
    col = col_;
    row = row_;
}

void TtyConsole::set_cursor(int col, int row) {
    start();
    end_status();
    lineFeedScrolled_ = false;
    move_to(col, row);
    out_ += cursor_position(col_, row_);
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
    lineFeedScrolled_ = false;
    out_ += "\033[0m\033[2J";
    out_ += sgr_.sequence();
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
