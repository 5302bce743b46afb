// The sysop's screen and keyboard on a Linux terminal.
#pragma once

#include <memory>
#include <string>

#include "platform/ansi_tracker.h"
#include "platform/console.h"
#include "platform/key_decoder.h"

namespace platform {

struct TtyConsoleOptions {
    int inFd = -1;
    int outFd = -1;
    bool ownsFds = false;  // close them when the console goes away
    bool utf8 = false;     // draw CP437 as Unicode (the terminal's locale is UTF-8)
};

class TtyConsole : public Console {
  public:
    explicit TtyConsole(const TtyConsoleOptions& options);
    ~TtyConsole() override;

    void write(uint8_t ch) override;
    void write_glyph(uint8_t ch) override;
    void flush() override;
    void scroll_window() override;
    void get_cursor(int& col, int& row) override;
    void set_cursor(int col, int row) override;
    void write_cell(int col, int row, uint8_t ch, uint8_t attr) override;
    void clear_all() override;
    void hide_cursor() override;
    void show_cursor() override;
    bool key_waiting() override;
    uint16_t read_key() override;
    int wait_fd() const override;

    // The terminal has gone away: its input ended or failed, or output to it failed.
    bool gone() const { return inputDead_ || outputDead_; }

    // Keys already decoded and not yet read.
    bool has_decoded_keys() const { return keys_.has_key(); }

    // How long the rest of an escape sequence may take to come behind its ESC.
    static constexpr int kEscapeWaitMs = 50;

  private:
    void start();
    void end_status();
    // Reads what the keyboard has sent, without blocking. False when nothing came.
    bool read_available();

    TtyConsoleOptions options_;
    struct Modes;
    std::unique_ptr<Modes> modes_;
    int resetSlot_ = -1;
    bool started_ = false;
    // The terminal has a 25th row for the status bar; on a shorter one the bar is left out
    // rather than drawn over the text window's bottom line.
    bool statusRow_ = true;
    bool outputDead_ = false;
    bool inputDead_ = false;
    std::string out_;

    AnsiTracker tracker_;

    bool inStatus_ = false;  // cells are being drawn; the text cursor is saved
    int cellCol_ = -1, cellRow_ = -1;
    int cellAttr_ = -1;

    KeyDecoder keys_;
};

// True when the locale of the environment (LC_ALL, LC_CTYPE, LANG) uses UTF-8.
bool environment_is_utf8();

}  // namespace platform
