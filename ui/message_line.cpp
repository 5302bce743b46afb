// The message line and the result pause.
#include "ui/message_line.h"

#include "terminal/output.h"
#include "terminal/time_routines.h"

namespace ui {

void clear_message_line(int row) {
    terminal::goto_xy(kMessageColumn, row);
    terminal::clear_to_eol();
}

void pause_result(const data::PlayerRecord& player, int n) {
    int factor = player.pauseIndex + 1;
    // A damaged record must not stop the game for hours, nor skip the pause.
    if (factor < 1) factor = 1;
    if (factor > 5) factor = 5;
    terminal::wait_seconds(n * factor);
}

void show_message(const data::PlayerRecord& player, const char* text, int row, int pause) {
    terminal::goto_xy(kMessageColumn, row);
    terminal::put_string(text);
    pause_result(player, pause);
    clear_message_line(row);
}

void show_message_seconds(const char* text, int seconds) {
    terminal::goto_xy(kMessageColumn, kMessageRow);
    terminal::put_string(text);
    terminal::wait_seconds(seconds);
    clear_message_line(kMessageRow);
}

void put_at(int column, int row, const char* text) {
    terminal::goto_xy(column, row);
    terminal::put_string(text);
}

}  // namespace ui
