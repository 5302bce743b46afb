#include "platform/decimal.h"

#include <cstring>

namespace platform {

namespace {

// Digits past this only keep the value out of any 32-bit range; it stops growing here so
// that no number of digits overflows.
constexpr int64_t kCeiling = int64_t(1) << 40;

bool is_blank(char c, DecimalSyntax syntax) {
    return c != '\0' && std::strchr(syntax.blanks, c) != nullptr;
}

int64_t scan(std::string_view text, DecimalSyntax syntax) {
    size_t i = 0;
    while (i < text.size() && is_blank(text[i], syntax)) ++i;
    bool negative = false;
    if (syntax.sign && i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i++] == '-';
    }
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value < kCeiling) value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

}  // namespace

int64_t decimal_saturating(std::string_view text, DecimalSyntax syntax, int64_t low, int64_t high) {
    const int64_t value = scan(text, syntax);
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

bool decimal_refusing(std::string_view text, DecimalSyntax syntax, int64_t low, int64_t high,
                      int64_t& value) {
    const int64_t v = scan(text, syntax);
    if (v < low || v > high) return false;
    value = v;
    return true;
}

}  // namespace platform
