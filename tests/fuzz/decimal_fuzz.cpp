// Decimal numbers in text, the one rule of every reader: against a plain model (blanks of
// the syntax, a sign where it allows one, digits up to the first other character), the
// saturating reading is the value held to the range and the refusing one takes exactly the
// values within it. The first eight input bytes are the range, the ninth the syntax.
#include <algorithm>
#include <string_view>

#include "fuzz_support.h"
#include "platform/decimal.h"

namespace {

// The model: the value, held to +-2^50 (far outside any range asked of it).
int64_t model(std::string_view text, platform::DecimalSyntax syntax) {
    constexpr int64_t kBig = int64_t(1) << 50;
    size_t i = 0;
    while (i < text.size() && text[i] != '\0' &&
           std::string_view(syntax.blanks).find(text[i]) != std::string_view::npos) {
        ++i;
    }
    bool negative = false;
    if (syntax.sign && i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i++] == '-';
    }
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = std::min(kBig, value * 10 + (text[i] - '0'));
    }
    return negative ? -value : value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 9) return 0;
    int32_t a = 0, b = 0;
    for (int i = 0; i < 4; ++i) {
        a = int32_t(uint32_t(a) | uint32_t(data[i]) << (8 * i));
        b = int32_t(uint32_t(b) | uint32_t(data[4 + i]) << (8 * i));
    }
    const int64_t low = std::min(a, b), high = std::max(a, b);
    static const platform::DecimalSyntax kSyntaxes[] = {
        platform::kDecimalDigits, platform::kDecimalUnsigned, platform::kDecimalSigned,
        platform::kDecimalCLibrary};
    const platform::DecimalSyntax syntax = kSyntaxes[data[8] % 4];
    const std::string_view text(reinterpret_cast<const char*>(data + 9), size - 9);

    const int64_t expected = model(text, syntax);
    const int64_t held = platform::decimal_saturating(text, syntax, low, high);
    FUZZ_CHECK(held == std::clamp(expected, low, high));
    int64_t value = 12345;
    const bool taken = platform::decimal_refusing(text, syntax, low, high, value);
    FUZZ_CHECK(taken == (expected >= low && expected <= high));
    FUZZ_CHECK(taken ? value == expected : value == 12345);
    return 0;
}
