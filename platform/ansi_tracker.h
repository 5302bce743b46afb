// What the local console shows, followed from the bytes sent to it: the cursor, the
// pending wrap at the last column, the scroll of the text window, the saved cursor and
// the current attributes, and the bytes a real terminal must get for each byte sent
// (CP437 as UTF-8 where the terminal wants it, the saved cursor kept here).
//
// Pure: no descriptor, no clock. The screen is 80 columns; rows 0-23 are the text window
// that scrolls, row 24 the status bar.
//
// Only what is known to be harmless reaches the terminal: text, the controls BEL, BS, HT,
// LF, VT, FF and CR, and the sequences ESC [ ... with the finals H f (cursor position),
// A B C D (cursor moves), J and K with 0-2 (erase) and m (colours and attributes); ESC [ s
// and u are kept here. Every other sequence is dropped whole: private modes (ESC [ ? ...),
// the scroll region, reports the terminal would answer, other escapes (ESC c, ESC 7, ...)
// and the strings OSC, DCS, SOS, PM and APC up to their end.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

class AnsiTracker {
  public:
    static constexpr int kColumns = 80;
    static constexpr int kWindowBottom = 23;  // last row of the scrolling text window
    static constexpr int kStatusRow = 24;

    explicit AnsiTracker(bool utf8) : utf8_(utf8) {}

    // Follows one byte sent to the console and appends to `out` what the terminal gets.
    void write(uint8_t ch, std::string& out);
    // One byte of outside text (typed by the caller, or a field of a file): shown as the
    // glyph of its byte, whatever it is, as the PC screen showed it; it never starts or
    // takes part in a sequence (one left unfinished before it is dropped).
    void write_glyph(uint8_t ch, std::string& out);
    // The cursor put somewhere by the program (clamped to the screen).
    void set_cursor(int col, int row);
    // The top left, as the terminal puts it when the text window is set.
    void home();

    int column() const { return col_; }
    int row() const { return row_; }
    // The last byte was a line feed on the window's last row: the terminal has scrolled
    // the window itself. Reading it forgets it.
    bool take_line_feed_scroll();
    void forget_line_feed_scroll() { lineFeedScrolled_ = false; }
    // ESC [ 0 ; ... m with the attributes in force.
    std::string attributes() const { return sgr_.sequence(); }

  private:
    struct Sgr {
        bool bold = false, faint = false, italic = false, underline = false, blink = false,
             reverse = false, conceal = false;
        std::string fg, bg;  // colour parameters as sent ("31", "38;5;200"), empty = default
        void apply(const std::string& params);
        std::string sequence() const;  // ESC [ 0 ; ... m
    };

    // A byte outside any sequence: the start of one, or text.
    void outside_sequence(uint8_t ch, std::string& out);
    void text_byte(uint8_t ch, std::string& out);
    void control_sequence(std::string& out);
    void line_feed();
    void advance();
    void move_to(int col, int row);
    // ESC [ n A, B, C or D (`final`): n rows up, n down (within the text window, none from
    // the status bar), n columns right or left.
    void move_by(char final, int n);

    bool utf8_;
    enum class State {
        kText,
        kEscape,              // after ESC
        kEscapeIntermediate,  // ESC and bytes 20h-2Fh: dropped up to its final byte
        kControlSequence,     // ESC [
        kString,              // OSC, DCS, SOS, PM or APC: dropped up to BEL or ESC backslash
        kStringEscape,        // an ESC inside a string
    };
    void escape_byte(uint8_t ch, std::string& out);
    State state_ = State::kText;
    std::string sequence_;
    bool overlong_ = false;  // the sequence went on past kMaxSequence bytes

    int col_ = 0, row_ = 0;
    bool wrapPending_ = false;
    bool lineFeedScrolled_ = false;  // the last byte was a line feed that scrolled the window
    int savedCol_ = 0, savedRow_ = 0;
    Sgr sgr_;
};

// ESC [ row ; col H for a 0-based position.
std::string cursor_position(int col, int row);

}  // namespace platform
