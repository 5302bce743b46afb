// The questions asked on the message line: a line of text and the "O/[N]" question.
#pragma once

#include <cstdint>

#include "ui/message_line.h"

namespace ui {

// An ending line event came while the question waited: the visit ends.
constexpr int16_t kAskEnded = 2;

// At (1, row) the prompt, a line read into `line` (81 bytes), the message line cleared,
// the token check. kAskEnded when an ending event came, else 0.
int16_t ask_line(const char* prompt, char* line, int row = kMessageRow);
// An "O/[N]" question: 1 for "O" (either case, alone on the line), 0 for anything else,
// kAskEnded after an ending event.
int16_t ask_yes_no(const char* prompt, int row = kMessageRow);

}  // namespace ui
