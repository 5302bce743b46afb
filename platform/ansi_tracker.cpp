// The console's view of the screen, followed byte by byte.
#include "platform/ansi_tracker.h"

#include <algorithm>
#include <vector>

#include "platform/cp437.h"

namespace platform {

namespace {

constexpr size_t kMaxSequence = 32;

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

// An extended colour, ESC [ 38 ; 5 ; n m or ESC [ 38 ; 2 ; r ; g ; b m (48 for the
// background), from its parameter at `i`: the colour parameters as sent, as far as they go;
// `i` is left on the last one taken.
std::string extended_colour(const std::vector<int>& v, size_t& i) {
    std::string colour = std::to_string(v[i]);
    size_t take = 0;
    if (i + 1 < v.size() && v[i + 1] == 5) take = 2;
    if (i + 1 < v.size() && v[i + 1] == 2) take = 4;
    if (i + take >= v.size()) take = v.size() - 1 - i;
    for (size_t k = 1; k <= take; ++k) colour += ";" + std::to_string(v[i + k]);
    i += take;
    return colour;
}

}  // namespace

std::string cursor_position(int col, int row) {
    return "\033[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
}

void AnsiTracker::Sgr::apply(const std::string& params) {
    // The parameters that set or clear an attribute; 21 and 22 clear bold and faint both.
    struct Switch {
        int parameter;
        bool Sgr::*attribute;
        bool on;
    };
    static constexpr Switch kSwitches[] = {
        {1, &Sgr::bold, true},      {2, &Sgr::faint, true},       {3, &Sgr::italic, true},
        {4, &Sgr::underline, true}, {5, &Sgr::blink, true},       {6, &Sgr::blink, true},
        {7, &Sgr::reverse, true},   {8, &Sgr::conceal, true},     {21, &Sgr::bold, false},
        {21, &Sgr::faint, false},   {22, &Sgr::bold, false},      {22, &Sgr::faint, false},
        {23, &Sgr::italic, false},  {24, &Sgr::underline, false}, {25, &Sgr::blink, false},
        {27, &Sgr::reverse, false}, {28, &Sgr::conceal, false},
    };
    // The colours of one parameter: foreground and background, normal and bright.
    struct Colours {
        int first, last;
        std::string Sgr::*target;
    };
    static constexpr Colours kColours[] = {
        {30, 37, &Sgr::fg}, {90, 97, &Sgr::fg}, {40, 47, &Sgr::bg}, {100, 107, &Sgr::bg}};

    std::vector<int> v = numbers(params);
    if (v.empty()) v.push_back(0);
    for (size_t i = 0; i < v.size(); ++i) {
        int p = v[i];
        if (p == 0) {
            *this = Sgr();
        } else if (p == 38 || p == 48) {
            (p == 38 ? fg : bg) = extended_colour(v, i);
        } else if (p == 39) {
            fg.clear();
        } else if (p == 49) {
            bg.clear();
        } else if (p < kColours[0].first) {  // the attributes are numbered below the colours
            for (const Switch& s : kSwitches)
                if (s.parameter == p) this->*s.attribute = s.on;
        } else {
            for (const Colours& c : kColours)
                if (p >= c.first && p <= c.last) this->*c.target = std::to_string(p);
        }
    }
}

std::string AnsiTracker::Sgr::sequence() const {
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

void AnsiTracker::write(uint8_t ch, std::string& out) {
    switch (state_) {
        case State::kText:
            outside_sequence(ch, out);
            return;
        case State::kEscape:
            escape_byte(ch, out);
            return;
        case State::kEscapeIntermediate:
            if (ch >= 0x20 && ch <= 0x2F) return;
            state_ = State::kText;
            if (ch >= 0x30 && ch <= 0x7E) return;  // its final byte: the escape is dropped
            outside_sequence(ch, out);
            return;
        case State::kControlSequence:
            if (ch >= 0x40 && ch <= 0x7E) {
                sequence_ += char(ch);
                state_ = State::kText;
                control_sequence(out);
                return;
            }
            if (ch >= 0x20 && ch <= 0x3F) {
                // Past the longest sequence the program sends: dropped when it ends.
                if (sequence_.size() < kMaxSequence) {
                    sequence_ += char(ch);
                } else {
                    overlong_ = true;
                }
                return;
            }
            // Not a sequence the terminal would finish: nothing of it was sent, and this
            // byte is text (or a new escape).
            state_ = State::kText;
            outside_sequence(ch, out);
            return;
        case State::kString:
            if (ch == 7 || ch == 0x18 || ch == 0x1A) {
                state_ = State::kText;  // BEL ends the string; CAN and SUB cancel it
            } else if (ch == 27) {
                state_ = State::kStringEscape;
            }
            return;
        case State::kStringEscape:
            state_ = State::kText;
            if (ch == '\\') return;  // ST
            // Any other escape ends the string and starts anew.
            state_ = State::kEscape;
            sequence_ = "\033";
            escape_byte(ch, out);
            return;
    }
}

void AnsiTracker::escape_byte(uint8_t ch, std::string& out) {
    lineFeedScrolled_ = false;
    switch (ch) {
        case '[':
            sequence_ += '[';
            overlong_ = false;
            state_ = State::kControlSequence;
            return;
        case ']':  // OSC
        case 'P':  // DCS
        case 'X':  // SOS
        case '^':  // PM
        case '_':  // APC
            state_ = State::kString;
            return;
        case 27:  // a lone ESC, then a new one
            return;
        default:
            break;
    }
    if (ch >= 0x20 && ch <= 0x2F) {
        state_ = State::kEscapeIntermediate;
        return;
    }
    state_ = State::kText;
    // ESC and a final byte (ESC c, ESC 7, ESC D, ...) is dropped; a control or a byte
    // past 7Eh is text, the ESC before it dropped.
    if (ch < 0x30 || ch > 0x7E) text_byte(ch, out);
}

void AnsiTracker::write_glyph(uint8_t ch, std::string& out) {
    state_ = State::kText;  // a sequence left unfinished is dropped
    lineFeedScrolled_ = false;
    if (ch >= 32 && ch != 127 && !(ch >= 0x80 && ch <= 0x9F && !utf8_)) {
        text_byte(ch, out);
        return;
    }
    if (utf8_) {
        append_utf8(out, ch == 0 ? char32_t(' ') : cp437_glyph(ch));
    } else {
        // A terminal of CP437 bytes has no form for a control byte that it would not act
        // on; 80h-9Fh are controls to a terminal of 8-bit Latin characters.
        out += '?';
    }
    advance();
}

void AnsiTracker::outside_sequence(uint8_t ch, std::string& out) {
    if (ch == 27) {
        state_ = State::kEscape;
        sequence_ = "\033";
    } else {
        text_byte(ch, out);
    }
}

void AnsiTracker::text_byte(uint8_t ch, std::string& out) {
    lineFeedScrolled_ = false;
    switch (ch) {
        case 0:
            return;
        case 7:
            out += char(ch);
            return;
        case 8:
            out += char(ch);
            if (col_ > 0 && !wrapPending_) --col_;
            wrapPending_ = false;
            return;
        case 9:
            out += char(ch);
            col_ = std::min(kColumns - 1, (col_ / 8 + 1) * 8);
            return;
        case 10:
        case 11:
        case 12:
            out += char(ch);
            line_feed();
            return;
        case 13:
            out += char(ch);
            col_ = 0;
            wrapPending_ = false;
            return;
        default:
            break;
    }
    if (utf8_) {
        append_utf8(out, cp437_to_unicode(ch));
        advance();
        return;
    }
    // CP437 bytes as they are, but for the controls a terminal would act on: SO and SI
    // switch its character set, CAN and SUB cut sequences, ... Bytes 1-6 are the glyphs the
    // casino draws (the card suits among them).
    if (ch < 32 || ch == 127) {
        if (ch <= 6) out += char(ch);
        return;
    }
    out += char(ch);
    advance();
}

void AnsiTracker::line_feed() {
    if (row_ == kWindowBottom) {
        lineFeedScrolled_ = true;  // the terminal has scrolled the window itself
    } else if (row_ < kWindowBottom) {
        ++row_;
    }
}

void AnsiTracker::advance() {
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

void AnsiTracker::move_to(int col, int row) {
    col_ = std::clamp(col, 0, kColumns - 1);
    row_ = std::clamp(row, 0, kStatusRow);
    wrapPending_ = false;
}

void AnsiTracker::move_by(char final, int n) {
    switch (final) {
        case 'A':
            move_to(col_, std::max(0, row_ - n));
            return;
        case 'B':
            move_to(col_, row_ > kWindowBottom ? row_ : std::min(kWindowBottom, row_ + n));
            return;
        case 'C':
            move_to(col_ + n, row_);
            return;
        case 'D':
            move_to(col_ - n, row_);
            return;
    }
}

void AnsiTracker::control_sequence(std::string& out) {
    lineFeedScrolled_ = false;
    char final = sequence_.back();
    std::string params = sequence_.substr(2, sequence_.size() - 3);
    // Private sequences (ESC [ ? ... and the like) and those with intermediate bytes set
    // modes, report or change the terminal: none is passed.
    bool priv = !params.empty() && (params[0] < '0' || params[0] > ';');
    bool intermediate = params.find_first_of(" !\"#$%&'()*+,-./") != std::string::npos;
    bool overlong = overlong_;
    overlong_ = false;
    if (priv || intermediate || overlong) return;
    std::vector<int> v = numbers(params);
    auto arg = [&](size_t i, int def) { return i < v.size() && v[i] > 0 ? v[i] : def; };
    switch (final) {
        case 'H':
        case 'f':
            out += sequence_;
            move_to(arg(1, 1) - 1, arg(0, 1) - 1);
            return;
        case 'J':
            if (!v.empty() && v[0] > 2) return;  // 3 erases the scroll-back
            out += sequence_;
            if ((v.empty() ? 0 : v[0]) == 2) {
                // The DOS console homes the cursor when it clears the screen.
                out += "\033[H";
                move_to(0, 0);
            }
            return;
        case 'A':
        case 'B':
        case 'C':
        case 'D':
            out += sequence_;
            move_by(final, arg(0, 1));
            return;
        case 's':
            // Kept here, so that the terminal's own saved cursor stays free for the
            // status bar.
            savedCol_ = col_;
            savedRow_ = row_;
            return;
        case 'u':
            move_to(savedCol_, savedRow_);
            out += cursor_position(col_, row_);
            return;
        case 'K':
            if (!v.empty() && v[0] > 2) return;
            out += sequence_;
            return;
        case 'm':
            out += sequence_;
            sgr_.apply(params);
            return;
        default:
            return;  // the scroll region, reports, modes, insertions, ...: dropped
    }
}

void AnsiTracker::set_cursor(int col, int row) {
    lineFeedScrolled_ = false;
    move_to(col, row);
}

void AnsiTracker::home() {
    col_ = row_ = 0;
    wrapPending_ = false;
}

bool AnsiTracker::take_line_feed_scroll() {
    bool scrolled = lineFeedScrolled_;
    lineFeedScrolled_ = false;
    return scrolled;
}

}  // namespace platform
