// A strict reader of JSON text (RFC 8259) for the league's documents, which come from other
// machines: it checks the whole grammar (strings of valid UTF-8 with their escapes, numbers,
// literals, nothing after the value) and never builds a tree. An object's members are found
// by name and their values kept as spans of the text, read only when asked for, so reading a
// document costs one pass and holds nothing but what the caller keeps.
//
// Bounds, whatever the text: nesting at most kMaxJsonDepth arrays and objects deep (deeper is
// refused), the recursion bounded with it; nothing is allocated but the decoded strings the
// caller asks for. A text with a UTF-8 byte order mark is read as without it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace league {

constexpr int kMaxJsonDepth = 32;

// One JSON value of a text known to be well-formed (the span is checked when found).
class JsonValue {
  public:
    JsonValue() = default;
    explicit JsonValue(std::string_view text) : text_(text) {}

    bool present() const { return !text_.empty(); }
    bool is_string() const { return present() && text_[0] == '"'; }
    bool is_array() const { return present() && text_[0] == '['; }
    bool is_object() const { return present() && text_[0] == '{'; }
    // An integer written without fraction or exponent, within int64_t.
    bool integer(int64_t& value) const;
    bool boolean(bool& value) const;
    // The decoded string, when it is one and its UTF-8 is at most `most` bytes.
    bool string(std::string& out, size_t most) const;
    bool string_equals(std::string_view expected) const;
    std::string_view text() const { return text_; }

  private:
    std::string_view text_;
};

// Checks that `text` is one well-formed JSON value; false when not, or nested too deep.
bool json_well_formed(std::string_view text);

// The members named in `names` of the object `object` (a span of well-formed text), each
// into `values` at its index; other members are passed over. False when a name occurs twice.
bool json_members(const JsonValue& object, const char* const* names, size_t count,
                  JsonValue* values);

// Walks the elements of an array value (a span of well-formed text) one at a time.
class JsonElements {
  public:
    explicit JsonElements(const JsonValue& array);
    // The next element, or false at the end.
    bool next(JsonValue& element);

  private:
    std::string_view text_;
    size_t at_ = 0;
};

}  // namespace league
