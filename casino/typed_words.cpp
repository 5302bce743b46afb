// The start-up's word table and upper-case copies.
#include "casino/typed_words.h"

#include <cstring>

char wordTable[16][32];

namespace {

char* upper_copy(char* buffer, const char* text) {
    size_t i = 0;
    for (; i < 127 && text[i] != '\0'; ++i) {
        char ch = text[i];
        buffer[i] = (ch >= 'a' && ch <= 'z') ? char(ch - 'a' + 'A') : ch;
    }
    buffer[i] = '\0';
    return buffer;
}

char upperA[128];
char upperB[128];

}  // namespace

char* upper_copy_a(const char* text) {
    return upper_copy(upperA, text);
}

char* upper_copy_b(const char* text) {
    return upper_copy(upperB, text);
}

void split_words(const char* line) {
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
