// The answers typed at the start-up's questions, cut into words and upper-cased.
#pragma once

#include <cstdint>

// Upper-cased copies (a to z only, at most 127 characters) in two buffers of their own, so
// that two copies can be compared.
char* upper_copy_a(const char* text);
char* upper_copy_b(const char* text);
// Cuts `line` into at most 16 words of at most 31 characters at blanks and tabs, each "_"
// read as a blank, into answerWords; the words not found are empty.
void split_words(const char* line);
