#include "platform/utf8_codec.h"

#include "platform/cp437.h"

namespace platform {

void cp437_append_utf8(uint8_t b, std::string& out) {
    if (b < 0x80 && b >= 0x20 && b != 0x7F) {
        out += char(b);  // the ASCII of the text and of every screen command
        return;
    }
    append_utf8(out, cp437_to_unicode(b));
}

int Utf8Decoder::push(uint8_t b) {
    if (need_ > 0 && (b & 0xC0) == 0x80) {
        code_ = (code_ << 6) | (b & 0x3F);
        if (--need_ > 0) return -1;
        if (code_ < min_ || (code_ >= 0xD800 && code_ <= 0xDFFF) || code_ > 0x10FFFF) {
            return -1;
        }
        if (code_ < 0x80) return int(code_);
        return unicode_to_cp437_high(code_);
    }
    // Anything else ends a character left unfinished, which is dropped.
    need_ = 0;
    if (b < 0x80) return b;
    if ((b & 0xE0) == 0xC0) {
        code_ = b & 0x1F;
        need_ = 1;
        min_ = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        code_ = b & 0x0F;
        need_ = 2;
        min_ = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        code_ = b & 0x07;
        need_ = 3;
        min_ = 0x10000;
    }
    return -1;  // a lead byte, or a byte that never starts a character
}

}  // namespace platform
