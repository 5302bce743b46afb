// Decimal numbers in text, one rule for every reader: the syntax's blanks are skipped, then
// a sign where the syntax allows one, then digits; the first other character (or the end of
// the text) ends the number, and a text without digits is 0. A value outside the caller's
// range is either held to the range (saturating) or refused, as the caller chooses.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

struct DecimalSyntax {
    const char* blanks;  // characters skipped before the number
    bool sign;           // a "+" or "-" may stand before the digits
};

constexpr DecimalSyntax kDecimalDigits{"", false};              // digits only (fixed fields)
constexpr DecimalSyntax kDecimalUnsigned{" \t", false};         // blanks, digits
constexpr DecimalSyntax kDecimalSigned{" \t", true};            // blanks, a sign, digits
constexpr DecimalSyntax kDecimalCLibrary{" \t\n\v\f\r", true};  // as strtol reads base 10

// The value held to [low, high].
int64_t decimal_saturating(std::string_view text, DecimalSyntax syntax, int64_t low, int64_t high);
// The value in `value` and true, or false (and `value` untouched) outside [low, high].
bool decimal_refusing(std::string_view text, DecimalSyntax syntax, int64_t low, int64_t high,
                      int64_t& value);

}  // namespace platform
