// The questions asked on the message line: a line of text and the "O/[N]" question.
#pragma once

#include "ui/message_line.h"

namespace ui {

// At (1, row) the prompt, a line read into `line` (81 bytes), the message line cleared,
// the token check: true when an ending line event came while the question waited (the
// visit ends), else false.
bool ask_line(const char* prompt, char* line, int row = kMessageRow);

// The answer to an "O/[N]" question.
enum class YesNo {
    kNo,     // anything but "O"
    kYes,    // "O" (either case) alone on the line
    kEnded,  // an ending line event came while the question waited: the visit ends
};
YesNo ask_yes_no(const char* prompt, int row = kMessageRow);

}  // namespace ui
