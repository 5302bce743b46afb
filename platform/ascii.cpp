#include "platform/ascii.h"

namespace platform {

bool ascii_same_text(const char* a, const char* b, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
        if (a[i] == '\0') return true;
    }
    return true;
}

bool ascii_same_bytes(const char* a, const char* b, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
    }
    return true;
}

bool ascii_begins_with(const char* text, const char* prefix) {
    for (; *prefix != '\0'; ++text, ++prefix) {
        if (ascii_upper(*text) != ascii_upper(*prefix)) return false;
    }
    return true;
}

char* ascii_upper_copy(char* out, const char* text, size_t max) {
    size_t i = 0;
    for (; i < max && text[i] != '\0'; ++i) out[i] = ascii_upper(text[i]);
    out[i] = '\0';
    return out;
}

}  // namespace platform
