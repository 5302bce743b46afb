// The sysop's local screen and keyboard: what the BIOS video and keyboard services gave.
//
// The screen is 80 x 25: rows 0-23 are the text window, row 24 the status bar. Text is
// written as code page 437 bytes with the ANSI sequences the program sends.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

// PC scan codes of the extended keys the program acts on (high byte of a key).
enum ScanCode : uint8_t {
    kScanF1 = 0x3B,
    kScanF2 = 0x3C,
    kScanF3 = 0x3D,
    kScanF4 = 0x3E,
    kScanF5 = 0x3F,
    kScanF6 = 0x40,
    kScanF7 = 0x41,
    kScanF8 = 0x42,
    kScanF9 = 0x43,
    kScanF10 = 0x44,
    kScanUp = 0x48,
    kScanLeft = 0x4B,
    kScanRight = 0x4D,
    kScanDown = 0x50,
    kScanAltF1 = 0x68,
};

// A key as the BIOS keyboard service returned it: scan code high, character code low.
// Extended keys have character code 0.
inline uint16_t make_key(uint8_t scan, uint8_t ch) {
    return uint16_t(scan << 8 | ch);
}
inline uint8_t key_scan(uint16_t key) {
    return uint8_t(key >> 8);
}
inline uint8_t key_char(uint16_t key) {
    return uint8_t(key & 0xFF);
}

class Console {
  public:
    virtual ~Console() = default;
    // Writes one byte of text at the cursor (CP437, or part of an ANSI sequence).
    virtual void write(uint8_t ch) = 0;
    // Writes one byte of outside text (what the caller typed, a field of a file) as the
    // glyph of its byte: it never acts on the terminal.
    virtual void write_glyph(uint8_t ch) = 0;
    virtual void flush() = 0;
    // Scrolls rows 0-23 up one line, blank line at the bottom; row 24 stays.
    virtual void scroll_window() = 0;
    virtual void get_cursor(int& col, int& row) = 0;
    virtual void set_cursor(int col, int row) = 0;
    // Writes one cell with a PC attribute (foreground + background x 16) without moving
    // the cursor.
    virtual void write_cell(int col, int row, uint8_t ch, uint8_t attr) = 0;
    // Blanks rows 0-24 in light grey on black.
    virtual void clear_all() = 0;
    virtual void hide_cursor() = 0;
    virtual void show_cursor() = 0;
    // A key is waiting.
    virtual bool key_waiting() = 0;
    // The next key; only called after key_waiting() said so.
    virtual uint16_t read_key() = 0;
    // Descriptor to wait on for keys, or -1.
    virtual int wait_fd() const = 0;
};

}  // namespace platform
