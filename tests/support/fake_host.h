// A fake machine for unit tests: a clock that only moves when the program waits or the
// test says so, scripted local keys and line bytes that arrive at given moments, and the
// bytes each side received.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/host.h"

namespace fake {

// Milliseconds since 1 January 1970 of a local date and time (taken as UTC: the fake
// has no time zone).
int64_t local_ms(int year, int month, int day, int hour, int minute, int second,
                 int hundredths = 0);

class FakeClock : public platform::Clock {
  public:
    platform::LocalTime now() override;
    uint16_t timer_seed() override { return seed; }

    int64_t ms = local_ms(2026, 12, 22, 12, 0, 0);
    uint16_t seed = 0x1234;
};

struct Timed {
    int64_t at;  // fake ms when it becomes available
    uint16_t value;
};

class FakeLine : public platform::Line {
  public:
    explicit FakeLine(FakeClock& clock) : clock_(clock) {}
    bool carrier() override;
    bool data_ready() override;
    int read_byte() override;
    void send(uint8_t ch) override;
    void flush() override { ++flushes; }
    int wait_fd() const override { return -1; }

    std::deque<Timed> input;
    std::string sent;     // every byte sent, NULs included
    int64_t dropAt = -1;  // fake ms from which the carrier is lost; -1 never
    int flushes = 0;

  private:
    FakeClock& clock_;
};

class FakeConsole : public platform::Console {
  public:
    explicit FakeConsole(FakeClock& clock) : clock_(clock) {}
    void write(uint8_t ch) override { written.push_back(char(ch)); }
    void write_glyph(uint8_t ch) override {
        written.push_back(char(ch));
        glyphs.push_back(char(ch));
    }
    void flush() override { ++flushes; }
    void scroll_window() override { ++scrolls; }
    void get_cursor(int& col, int& row) override {
        col = cursorCol;
        row = cursorRow;
    }
    void set_cursor(int col, int row) override {
        cursorCol = col;
        cursorRow = row;
    }
    void write_cell(int col, int row, uint8_t ch, uint8_t attr) override;
    void clear_all() override {
        ++clears;
        written.clear();
    }
    void hide_cursor() override { cursorVisible = false; }
    void show_cursor() override { cursorVisible = true; }
    bool key_waiting() override;
    uint16_t read_key() override;
    int wait_fd() const override { return -1; }

    std::deque<Timed> keys;
    std::string written;  // text written since the last clear_all
    std::string glyphs;   // the bytes of it written as glyphs (outside text)
    std::string statusCells = std::string(80, ' ');
    uint8_t statusAttr = 0;
    int cursorCol = 0;
    int cursorRow = 0;
    bool cursorVisible = true;
    int scrolls = 0;
    int clears = 0;
    int flushes = 0;

  private:
    FakeClock& clock_;
};

// The choice of a caller on standard input and output.
platform::LineChoice stdio_choice();

class FakeHost : public platform::Host {
  public:
    FakeHost();
    ~FakeHost() override;

    platform::Clock& clock() override { return clock_; }
    platform::Line* line(int comPort) override;
    platform::Console* console(int comPort) override;
    bool console_gone(int) override {
        return hasConsole && consoleGoneAt >= 0 && clock_.ms >= consoleGoneAt;
    }
    void flush() override;
    void wait_input(int comPort, int timeout_ms) override;
    void sleep_ms(int ms) override;
    platform::LineChoice choose_line(int) override { return lineChoice; }
    void report_to_sysop(platform::ReportKind, const std::string& text) override {
        reports.push_back(text);
    }

    // Script: keys on the local keyboard and bytes from the caller, each `gap_ms` after
    // the one before (the first `gap_ms` from now, or from the last scripted input).
    void type_local(const std::string& text, int gap_ms = 100);
    void press_local(uint16_t key, int gap_ms = 100);
    void type_line(const std::string& text, int gap_ms = 100);
    // Drops the carrier `after_ms` from now.
    void drop_carrier(int after_ms = 0);

    void set_time(int year, int month, int day, int hour, int minute, int second,
                  int hundredths = 0) {
        clock_.ms = local_ms(year, month, day, hour, minute, second, hundredths);
    }
    void advance(int64_t ms) { clock_.ms += ms; }

    FakeClock clock_;
    FakeLine line_{clock_};
    FakeConsole console_{clock_};
    bool hasConsole = true;                            // false: nobody watches, no local keys
    bool hasLine = true;                               // false: the line cannot be opened
    platform::LineChoice lineChoice = stdio_choice();  // what choose_line answers
    int64_t consoleGoneAt = -1;  // fake ms from which the console's terminal is gone
    int64_t waitedMs = 0;        // fake time spent in waits and sleeps
    int waits = 0;               // wait_input calls
    int sleeps = 0;              // sleep_ms calls

    // What the sysop was told outside the door (standard error and the system log).
    std::vector<std::string> reports;

  private:
    int64_t next_input_at() const;
    int64_t lastScripted_ = 0;
};

// Installs a fresh FakeHost and resets the terminal's state for the whole test;
// puts the real host back at the end.
class ScopedFakeHost {
  public:
    ScopedFakeHost();
    ~ScopedFakeHost();
    FakeHost& operator*() { return host_; }
    FakeHost* operator->() { return &host_; }

  private:
    FakeHost host_;
};

// Resets CallerInfo, the local screen state and the time warning to their start values.
void reset_terminal_state();

// Key constants for scripts.
constexpr char kEnter = '\r';
constexpr char kEsc = 27;

}  // namespace fake
