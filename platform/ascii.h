// Letter case by the ASCII rule: only "a" to "z" and "A" to "Z" have a case. Names and
// answers are CP437 bytes, and no byte above 127 changes, whatever the locale says.
#pragma once

#include <cstddef>

namespace platform {

constexpr char ascii_upper(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}
constexpr int ascii_upper(int c) {
    return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
}

// Two texts equal but for case, compared up to their terminator or `size` characters,
// whichever comes first.
bool ascii_same_text(const char* a, const char* b, size_t size);
// `size` bytes equal but for case, NUL bytes compared like any other.
bool ascii_same_bytes(const char* a, const char* b, size_t size);
// True when `text` begins with `prefix`, case aside.
bool ascii_begins_with(const char* text, const char* prefix);
// Copies at most `max` characters of `text` in upper case and the terminator (`out` has
// room for max + 1).
char* ascii_upper_copy(char* out, const char* text, size_t max);

}  // namespace platform
