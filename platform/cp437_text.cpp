/*
 * Converts text between CP437 and UTF-8 and counts UTF-8 characters. The two directions are not
 * exact inverses: control bytes go out as glyphs, but those glyphs come back as "?".
 */
#include "platform/cp437_text.h"

#include <cstdint>

#include "platform/cp437.h"

namespace platform {

std::string cp437_to_utf8(const char* bytes, size_t size) {
    std::string out;
    for (size_t i = 0; i < size && bytes[i] != '\0'; ++i) {
        uint8_t b = static_cast<uint8_t>(bytes[i]);
        if (b >= 0x20 && b < 0x7F)
            out += char(b);
        else
            append_utf8(out, cp437_glyph(b));
    }
    return out;
}

std::string utf8_to_cp437(const std::string& text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the number of continuation bytes, each adding six bits. C3 A9 has
        // one: 03 shifted left by six, with 29 added, gives E9, an e with acute accent.
        size_t extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : 3;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 7);
        for (size_t k = 1; k <= extra && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += extra + 1;
        if (cp >= 0x20 && cp < 0x7F) {
            out += char(cp);
            continue;
        }
        int high = unicode_to_cp437_high(cp);
        out += high >= 0 ? char(high) : '?';
    }
    return out;
}

size_t utf8_length(const std::string& text) {
    size_t n = 0;
    // Continuation bytes have the form 10xxxxxx, so counting the other bytes counts characters.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace platform
