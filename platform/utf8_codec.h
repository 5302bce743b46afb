// The caller's line in UTF-8: the door's CP437 bytes go out as the characters they show,
// and what the caller types in UTF-8 comes in as the CP437 byte it stands for.
//
// Invariants: every character taken from the decoder is one byte; a character that CP437
// cannot show, a malformed sequence, an overlong form or a surrogate gives nothing; a
// sequence cut between two reads is finished by the next one.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Appends the UTF-8 form of the door's byte `b` for the caller's line: the glyphs of
// bytes 1-31 and 127 as the PC screen drew them, except the controls (NUL, bell to
// carriage return, ESC), which stay themselves.
void cp437_append_utf8(uint8_t b, std::string& out);

class Utf8Decoder {
  public:
    // Takes one byte from the caller. The CP437 byte (0-255) of a finished character, or
    // -1: the character is not finished yet, or has no CP437 form and is dropped.
    int push(uint8_t b);
    // Forgets a character begun and not finished.
    void reset() { need_ = 0; }

  private:
    char32_t code_ = 0;
    char32_t min_ = 0;  // smallest code point of the sequence's length (overlong forms)
    int need_ = 0;      // continuation bytes still to come
};

}  // namespace platform
