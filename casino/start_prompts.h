// The questions of the start-up's dialogue, asked line by line before the screens begin: a
// prompt or a menu of lines, the answer read with get_line_crlf, and a line event in place
// of an answer, which ends the program without saving.
#pragma once

#include <cstddef>

#include "bbs/bbs_state.h"
#include "ui/screen_style.h"

namespace data {
struct CasinoFiles;
struct VisitRecords;
}  // namespace data

namespace casino {

constexpr int kNameLength = 31;
constexpr int kLineBuffer = 81;

void put_lines(const char* const* lines, size_t count);
// The decimal value of an answer (leading blanks, a sign and digits), held to 16 bits.
int answer_number(const char* text);
// Shows the message of a line event typed in place of an answer: true when the visit ends.
bool line_event(const char* answer);
// A line event at a prompt of the registration ends the program without saving, as
// fatal_exit does with the files, the visit, the style and the node number it is handed.
[[noreturn]] void abandon(data::CasinoFiles& files, data::VisitRecords& visit,
                          const ui::ScreenStyle& screenStyle,
                          const bbs::SupervisorState& supervisor);
void ask(const char* prompt, char* answer);
void ask_or_abandon(data::CasinoFiles& files, data::VisitRecords& visit,
                    const ui::ScreenStyle& screenStyle, const bbs::SupervisorState& supervisor,
                    const char* prompt, char* answer);
// The same for a menu of lines in place of the prompt.
template <size_t N>
void ask_menu_or_abandon(data::CasinoFiles& files, data::VisitRecords& visit,
                         const ui::ScreenStyle& screenStyle, const bbs::SupervisorState& supervisor,
                         const char* const (&menu)[N], char* answer) {
    put_lines(menu, N);
    ask_or_abandon(files, visit, screenStyle, supervisor, "", answer);
}

}  // namespace casino
