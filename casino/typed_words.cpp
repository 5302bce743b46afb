// The start-up's word table and upper-case copies.
#include "casino/typed_words.h"

#include <cstring>

#include "casino/door_state.h"
#include "platform/ascii.h"

namespace {

char* upper_copy(char* buffer, const char* text) {
    return platform::ascii_upper_copy(buffer, text, 127);
}

}  // namespace

char* upper_copy_a(const char* text) {
    return upper_copy(door_state().words.upperA, text);
}

char* upper_copy_b(const char* text) {
    return upper_copy(door_state().words.upperB, text);
}

void split_words(const char* line) {
    auto& wordTable = door_state().words.wordTable;
    std::memset(wordTable, 0, sizeof wordTable);
    auto separator = [](char ch) { return ch == ' ' || ch == '\t'; };
    auto end_of_line = [](char ch) { return ch == '\0' || ch == '\r' || ch == '\n'; };
    const char* p = line;
    for (int w = 0; w < 16; ++w) {
        while (separator(*p)) ++p;
        if (end_of_line(*p)) break;
        int n = 0;
        while (!end_of_line(*p) && !separator(*p) && n < 31) {
            wordTable[w][n++] = *p == '_' ? ' ' : *p;
            ++p;
        }
        wordTable[w][n] = '\0';
    }
}
