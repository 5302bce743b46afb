// CP437 texts of the casino's files as UTF-8 (for the league's documents and the web pages), and
// back.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The first `size` bytes of `bytes` up to a NUL, as the PC screen shows them: bytes 1-31
// and 127 become their glyphs (a smiley, an arrow, ...), so no control character is carried.
std::string cp437_to_utf8(const char* bytes, size_t size);
// Valid UTF-8 to CP437 for the text bulletins; a character
// that CP437 has no printable byte for becomes "?". The result holds no control byte.
std::string utf8_to_cp437(const std::string& text);
// Code points of valid UTF-8.
size_t utf8_length(const std::string& text);

}  // namespace platform
