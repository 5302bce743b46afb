// The start-up's word table and upper-case copies.
#include "casino/typed_words.h"

#include <cstring>

#include "casino/door_state.h"
#include "platform/ascii.h"

namespace casino {

namespace {

char* upper_copy(char* buffer, const char* text) {
    return platform::ascii_upper_copy(buffer, text, kUpperCopySize - 1);
}

}  // namespace

char* upper_copy_a(TypedWords& words, const char* text) {
    return upper_copy(words.upperCopyA, text);
}

char* upper_copy_b(TypedWords& words, const char* text) {
    return upper_copy(words.upperCopyB, text);
}

void split_words(TypedWords& words, const char* line) {
    auto& answerWords = words.answerWords;
    std::memset(answerWords, 0, sizeof answerWords);
    auto separator = [](char ch) { return ch == ' ' || ch == '\t'; };
    auto end_of_line = [](char ch) { return ch == '\0' || ch == '\r' || ch == '\n'; };
    const char* p = line;
    for (int w = 0; w < kAnswerWords; ++w) {
        while (separator(*p)) ++p;
        if (end_of_line(*p)) break;
        int n = 0;
        while (!end_of_line(*p) && !separator(*p) && n < kAnswerWordSize - 1) {
            answerWords[w][n++] = *p == '_' ? ' ' : *p;
            ++p;
        }
        answerWords[w][n] = '\0';
    }
}

}  // namespace casino
