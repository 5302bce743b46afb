// The questions of the start-up's dialogue.
#include "casino/start_prompts.h"

#include "casino/exits.h"
#include "platform/decimal.h"
#include "terminal/event_token.h"
#include "terminal/input.h"
#include "terminal/output.h"
#include "terminal/time_routines.h"
#include "ui/line_events.h"

namespace casino {

void put_lines(const char* const* lines, size_t count) {
    for (size_t i = 0; i < count; ++i) terminal::put_string(lines[i]);
}

int answer_number(const char* text) {
    return int(platform::decimal_saturating(text, platform::kDecimalCLibrary, -32768, 32767));
}

bool line_event(const char* answer) {
    return terminal::is_line_event_token(answer) && ui::show_line_event(answer);
}

[[noreturn]] void abandon(data::CasinoFiles& files, data::VisitRecords& visit,
                          const ui::ScreenStyle& screenStyle,
                          const bbs::SupervisorState& supervisor) {
    terminal::wait_seconds(2);
    fatal_exit(files, visit, screenStyle, supervisor);
}

void ask(const char* prompt, char* answer) {
    terminal::put_string(prompt);
    terminal::get_line_crlf(answer);
}

void ask_or_abandon(data::CasinoFiles& files, data::VisitRecords& visit,
                    const ui::ScreenStyle& screenStyle, const bbs::SupervisorState& supervisor,
                    const char* prompt, char* answer) {
    ask(prompt, answer);
    if (line_event(answer)) abandon(files, visit, screenStyle, supervisor);
}

}  // namespace casino
