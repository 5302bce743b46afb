#include "league/json_reader.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/cp437.h"

namespace league {

namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

size_t skip_space(std::string_view s, size_t at) {
    while (at < s.size() && is_space(s[at])) ++at;
    return at;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Four hex digits at `at`, or -1.
long hex4(std::string_view s, size_t at) {
    if (at + 4 > s.size()) return -1;
    long v = 0;
    for (size_t k = 0; k < 4; ++k) {
        int d = hex_digit(s[at + k]);
        if (d < 0) return -1;
        v = v * 16 + d;
    }
    return v;
}

// The length of the valid UTF-8 sequence at `at` (RFC 3629: shortest form, no surrogates,
// at most U+10FFFF), or 0.
size_t utf8_sequence(std::string_view s, size_t at) {
    unsigned char c = static_cast<unsigned char>(s[at]);
    size_t extra;
    unsigned char low = 0x80, high = 0xBF;  // the bounds of the second byte
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) {
        extra = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
        extra = 2;
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        extra = 3;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (at + extra >= s.size()) return 0;
    for (size_t k = 1; k <= extra; ++k) {
        unsigned char d = static_cast<unsigned char>(s[at + k]);
        if (k == 1 ? (d < low || d > high) : (d & 0xC0) != 0x80) return 0;
    }
    return extra + 1;
}

// Appends the `n` bytes at `bytes` to `out`; false when that would make it longer than
// `most`.
bool append_within(std::string& out, const char* bytes, size_t n, size_t most) {
    if (out.size() + n > most) return false;
    out.append(bytes, n);
    return true;
}

// Past the run of plain printable ASCII (no quote, no backslash) that starts at `at`.
size_t past_plain_run(std::string_view s, size_t at) {
    while (at < s.size()) {
        unsigned char p = static_cast<unsigned char>(s[at]);
        if (p < 0x20 || p >= 0x80 || p == '"' || p == '\\') break;
        ++at;
    }
    return at;
}

// The one-letter escapes: the letter after the backslash, and the character it stands for.
constexpr char kSimpleEscapes[][2] = {{'"', '"'},  {'\\', '\\'}, {'/', '/'},  {'b', '\b'},
                                      {'f', '\f'}, {'n', '\n'},  {'r', '\r'}, {'t', '\t'}};

// The character the one-letter escape `letter` stands for, or -1.
long simple_escape(char letter) {
    for (const char* escape : kSimpleEscapes)
        if (escape[0] == letter) return escape[1];
    return -1;
}

// The code point of the escape \uXXXX at `at` (its backslash), of two of them when they are
// a surrogate pair, and the bytes it takes; false when it is no valid one.
bool unicode_escape(std::string_view s, size_t at, unsigned long& cp, size_t& used) {
    long first = hex4(s, at + 2);
    if (first < 0 || (first >= 0xDC00 && first <= 0xDFFF)) return false;
    cp = static_cast<unsigned long>(first);
    used = 6;
    if (first < 0xD800 || first > 0xDBFF) return true;
    if (at + 7 >= s.size() || s[at + 6] != '\\' || s[at + 7] != 'u') return false;
    long second = hex4(s, at + 8);
    if (second < 0xDC00 || second > 0xDFFF) return false;
    cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<unsigned long>(second) - 0xDC00);
    used = 12;
    return true;
}

// Takes the escape at `at` (its backslash), its character appended in UTF-8 to `out` when
// there is one, within `most` bytes; the bytes it takes, or 0 when it is none or too many.
size_t take_escape(std::string_view s, size_t at, std::string* out, size_t most) {
    if (at + 1 >= s.size()) return 0;
    unsigned long cp;
    size_t used = 2;
    if (long simple = simple_escape(s[at + 1]); simple >= 0) {
        cp = static_cast<unsigned long>(simple);
    } else if (s[at + 1] != 'u' || !unicode_escape(s, at, cp, used)) {
        return 0;
    }
    if (!out) return used;
    size_t before = out->size();
    platform::append_utf8(*out, static_cast<char32_t>(cp));
    if (out->size() <= most) return used;
    out->resize(before);
    return 0;
}

// Takes the UTF-8 sequence at `at`, appended to `out` when there is one, within `most`
// bytes; its length, or 0 when it is no valid one or too many.
size_t take_utf8(std::string_view s, size_t at, std::string* out, size_t most) {
    size_t n = utf8_sequence(s, at);
    if (n == 0 || (out && !append_within(*out, s.data() + at, n, most))) return 0;
    return n;
}

// Reads the string that starts at `at` (its opening quote); on success `at` is past its
// closing quote. With `out`, the decoded bytes are appended, at most `most` of them.
bool read_string(std::string_view s, size_t& at, std::string* out, size_t most) {
    size_t i = at + 1;
    while (i < s.size()) {
        // A run of plain printable ASCII, taken at once.
        size_t run = past_plain_run(s, i);
        if (run > i) {
            if (out && !append_within(*out, s.data() + i, run - i, most)) return false;
            i = run;
            continue;
        }
        char c = s[i];
        if (c == '"') {
            at = i + 1;
            return true;
        }
        if (static_cast<unsigned char>(c) < 0x20) return false;
        size_t used = c == '\\' ? take_escape(s, i, out, most) : take_utf8(s, i, out, most);
        if (used == 0) return false;
        i += used;
    }
    return false;
}

bool read_number(std::string_view s, size_t& at) {
    size_t i = at;
    if (i < s.size() && s[i] == '-') ++i;
    if (i >= s.size()) return false;
    if (s[i] == '0') {
        ++i;
    } else if (s[i] >= '1' && s[i] <= '9') {
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    } else {
        return false;
    }
    auto digits = [&]() {
        size_t from = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        return i > from;
    };
    bool plain = i - at <= 19;  // an integer that a 64-bit one holds
    if (i < s.size() && s[i] == '.') {
        ++i;
        plain = false;
        if (!digits()) return false;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        plain = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (!digits()) return false;
    }
    // A number past what a double holds is refused, as JSON readers refuse it.
    if (!plain) {
        std::string number(s.substr(at, i - at));
        if (std::isinf(std::strtod(number.c_str(), nullptr))) return false;
    }
    at = i;
    return true;
}

bool read_literal(std::string_view s, size_t& at, const char* word) {
    size_t n = std::strlen(word);
    if (s.compare(at, n, word) != 0) return false;
    at += n;
    return true;
}

bool read_value(std::string_view s, size_t& at, int depth) {
    if (at >= s.size()) return false;
    char c = s[at];
    if (c == '"') return read_string(s, at, nullptr, 0);
    if (c == 't') return read_literal(s, at, "true");
    if (c == 'f') return read_literal(s, at, "false");
    if (c == 'n') return read_literal(s, at, "null");
    if (c != '[' && c != '{') return read_number(s, at);
    if (depth >= kMaxJsonDepth) return false;
    char close = c == '[' ? ']' : '}';
    at = skip_space(s, at + 1);
    if (at < s.size() && s[at] == close) {
        ++at;
        return true;
    }
    for (;;) {
        if (close == '}') {
            if (at >= s.size() || s[at] != '"' || !read_string(s, at, nullptr, 0)) return false;
            at = skip_space(s, at);
            if (at >= s.size() || s[at] != ':') return false;
            at = skip_space(s, at + 1);
        }
        if (!read_value(s, at, depth + 1)) return false;
        at = skip_space(s, at);
        if (at >= s.size()) return false;
        if (s[at] == close) {
            ++at;
            return true;
        }
        if (s[at] != ',') return false;
        at = skip_space(s, at + 1);
    }
}

// Past the value at `at` of text already known to be well-formed.
size_t pass_value(std::string_view s, size_t at) {
    char c = s[at];
    if (c == '"') {
        // The closing quote: the first one after an even run of backslashes.
        for (size_t i = at + 1;;) {
            const void* q = std::memchr(s.data() + i, '"', s.size() - i);
            size_t quote = size_t(static_cast<const char*>(q) - s.data());
            size_t slashes = 0;
            while (s[quote - 1 - slashes] == '\\') ++slashes;
            if (slashes % 2 == 0) return quote + 1;
            i = quote + 1;
        }
    }
    if (c == '[' || c == '{') {
        int depth = 0;
        for (size_t i = at;; ++i) {
            char d = s[i];
            if (d == '"') {
                i = pass_value(s, i) - 1;
            } else if (d == '[' || d == '{') {
                ++depth;
            } else if ((d == ']' || d == '}') && --depth == 0) {
                return i + 1;
            }
        }
    }
    size_t i = at;
    while (i < s.size() && s[i] != ',' && s[i] != ']' && s[i] != '}' && !is_space(s[i])) ++i;
    return i;
}

}  // namespace

bool json_well_formed(std::string_view text) {
    size_t at = 0;
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) at = 3;
    at = skip_space(text, at);
    if (!read_value(text, at, 0)) return false;
    return skip_space(text, at) == text.size();
}

bool JsonValue::integer(int64_t& value) const {
    if (!present()) return false;
    size_t i = 0;
    bool negative = text_[0] == '-';
    if (negative) ++i;
    if (i >= text_.size()) return false;
    uint64_t magnitude = 0;
    for (; i < text_.size(); ++i) {
        char c = text_[i];
        if (c < '0' || c > '9') return false;  // a fraction, an exponent, or no number
        uint64_t digit = uint64_t(c - '0');
        if (magnitude > (UINT64_MAX - digit) / 10) return false;
        magnitude = magnitude * 10 + digit;
    }
    if (negative) {
        if (magnitude > uint64_t(INT64_MAX) + 1) return false;
        value = magnitude == uint64_t(INT64_MAX) + 1 ? INT64_MIN : -int64_t(magnitude);
    } else {
        if (magnitude > uint64_t(INT64_MAX)) return false;
        value = int64_t(magnitude);
    }
    return true;
}

bool JsonValue::boolean(bool& value) const {
    if (text_ == "true" || text_ == "false") {
        value = text_ == "true";
        return true;
    }
    return false;
}

bool JsonValue::string(std::string& out, size_t most) const {
    out.clear();
    if (!is_string()) return false;
    size_t at = 0;
    return read_string(text_, at, &out, most);
}

bool JsonValue::string_equals(std::string_view expected) const {
    std::string decoded;
    return string(decoded, expected.size()) && decoded == expected;
}

bool json_members(const JsonValue& object, const char* const* names, size_t count,
                  JsonValue* values) {
    for (size_t k = 0; k < count; ++k) values[k] = JsonValue();
    std::string_view s = object.text();
    size_t at = skip_space(s, 1);
    std::string key;
    while (at < s.size() && s[at] == '"') {
        size_t start = at;
        at = pass_value(s, at);
        std::string_view raw = s.substr(start + 1, at - start - 2);
        if (raw.find('\\') != std::string_view::npos) {
            JsonValue(s.substr(start, at - start)).string(key, at - start);
            raw = key;
        }
        at = skip_space(s, at);
        at = skip_space(s, at + 1);  // the colon
        size_t end = pass_value(s, at);
        for (size_t k = 0; k < count; ++k) {
            if (raw != names[k]) continue;
            if (values[k].present()) return false;
            values[k] = JsonValue(s.substr(at, end - at));
        }
        at = skip_space(s, end);
        if (at < s.size() && s[at] == ',') at = skip_space(s, at + 1);
    }
    return true;
}

JsonElements::JsonElements(const JsonValue& array) : text_(array.text()) {
    at_ = skip_space(text_, 1);
}

bool JsonElements::next(JsonValue& element) {
    if (at_ >= text_.size() || text_[at_] == ']') return false;
    size_t end = pass_value(text_, at_);
    element = JsonValue(text_.substr(at_, end - at_));
    at_ = skip_space(text_, end);
    if (at_ < text_.size() && text_[at_] == ',') at_ = skip_space(text_, at_ + 1);
    return true;
}

}  // namespace league
