// How often a text stands in the bytes a fake side received.
#pragma once

#include <cstddef>
#include <string>

namespace fake {

// Each search starts one byte after the last match, so overlapping matches count.
inline size_t occurrences(const std::string& bytes, const std::string& text) {
    size_t n = 0;
    for (size_t at = bytes.find(text); at != std::string::npos; at = bytes.find(text, at + 1)) ++n;
    return n;
}

}  // namespace fake
