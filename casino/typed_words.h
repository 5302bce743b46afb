// The answers typed at the start-up's questions, cut into words and upper-cased.
#pragma once

#include <cstdint>

#include "casino/door_state.h"

namespace casino {

// Upper-cased copies (a to z only, at most 127 characters) in the two buffers of `words`,
// so that two copies can be compared.
char* upper_copy_a(TypedWords& words, const char* text);
char* upper_copy_b(TypedWords& words, const char* text);
// Cuts `line` into at most 16 words of at most 31 characters at blanks and tabs, each "_"
// read as a blank, into words.answerWords; the words not found are empty.
void split_words(TypedWords& words, const char* line);

}  // namespace casino
