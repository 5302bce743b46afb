// What the local console shows, followed from the bytes sent to it: the cursor, the
// pending wrap at the last column, the scroll of the text window, the saved cursor and
// the current attributes, and the bytes a real terminal must get for each byte sent
// (CP437 as UTF-8 where the terminal wants it, the saved cursor kept here).
//
// Pure: no descriptor, no clock. The screen is 80 columns; rows 0-23 are the text window
// that scrolls, row 24 the status bar.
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

    bool utf8_;
    enum class State { kText, kEscape, kControlSequence };
    State state_ = State::kText;
    std::string sequence_;

    int col_ = 0, row_ = 0;
    bool wrapPending_ = false;
    bool lineFeedScrolled_ = false;  // the last byte was a line feed that scrolled the window
    int savedCol_ = 0, savedRow_ = 0;
    Sgr sgr_;
};

// ESC [ row ; col H for a 0-based position.
std::string cursor_position(int col, int row);

}  // namespace platform
