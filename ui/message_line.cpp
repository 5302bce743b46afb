// The message line and the result pause.
#include "ui/message_line.h"

#include "terminal/output.h"
#include "terminal/time_routines.h"

namespace ui {

void clear_message_line(int row) {
    goto_xy(kMessageColumn, row);
    clear_to_eol();
}

void pause_result(const PlayerRecord& player, int n) {
    int factor = player.pauseIndex + 1;
    // A damaged record must not stop the game for hours, nor skip the pause.
    if (factor < 1) factor = 1;
    if (factor > 5) factor = 5;
    wait_seconds(n * factor);
}

void show_message(const PlayerRecord& player, const char* text, int row, int pause) {
    goto_xy(kMessageColumn, row);
    put_string(text);
    pause_result(player, pause);
    clear_message_line(row);
}

void show_message_seconds(const char* text, int seconds) {
    goto_xy(kMessageColumn, kMessageRow);
    put_string(text);
    wait_seconds(seconds);
    clear_message_line(kMessageRow);
}

void put_at(int column, int row, const char* text) {
    goto_xy(column, row);
    put_string(text);
}

}  // namespace ui
