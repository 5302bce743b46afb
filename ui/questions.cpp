// The questions of the message line.
#include "ui/questions.h"

#include <cctype>

#include "platform/ascii.h"
#include "terminal/input.h"
#include "terminal/output.h"
#include "ui/line_events.h"

namespace ui {

bool ask_line(const char* prompt, char* line, int row) {
    terminal::goto_xy(kMessageColumn, row);
    terminal::put_string(prompt);
    line[0] = '\0';
    terminal::get_line(line);
    line[80] = '\0';
    // The wipe comes before the token check, which would otherwise have its event message erased.
    clear_message_line(row);
    return line_event_ends(line);
}

YesNo ask_yes_no(const char* prompt, int row) {
    char line[81];
    if (ask_line(prompt, line, row)) return YesNo::kEnded;
    // The second character must be the terminator: "o" gives kYes, while "oui", an empty line and
    // the time warning's token give kNo.
    return (platform::ascii_upper(line[0]) == 'O' && line[1] == '\0') ? YesNo::kYes : YesNo::kNo;
}

}  // namespace ui
