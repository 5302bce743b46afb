// Code page 437 to Unicode, as ANSI-BBS terminals draw it (bytes 1-31 as glyphs).
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Unicode code point of CP437 byte `b`. Control bytes 7-13 and 27 map to themselves.
char32_t cp437_to_unicode(uint8_t b);
// The glyph the PC screen shows for byte `b` in a cell, controls included (0 is a blank).
char32_t cp437_glyph(uint8_t b);
// The CP437 byte 128-255 that shows `cp`, or -1 when none does.
int unicode_to_cp437_high(char32_t cp);
// A byte of outside text as it may be sent to a terminal: a control byte (0-31, 127), which
// a terminal would act on, becomes "?"; every other byte stays.
inline uint8_t harmless_byte(uint8_t b) {
    return (b < 32 || b == 127) ? uint8_t('?') : b;
}
// Appends the UTF-8 form of `cp` to `out`.
void append_utf8(std::string& out, char32_t cp);

}  // namespace platform
