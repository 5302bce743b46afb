// Output to both sides: the local copy for the sysop and the caller's line.
#pragma once

#include <cstdint>

namespace terminal {

// Both sides.
int16_t put_char(int ch);
int16_t put_string(const char* text);
int16_t put_backspaces(int count);
// Outside text to both sides: a field of a file (a name, a nickname) or what a caller
// typed. The local console shows every byte as its CP437 glyph; the caller's line gets a
// control byte (0-31, 127) as "?". Such text never drives either terminal.
int16_t put_outside_text(const char* text);
// One key the caller typed, echoed to both sides as put_char does, but shown on the local
// console as the glyph of its byte unless it is the carriage return or the backspace the
// program acts on itself: the caller's keys never drive the sysop's terminal.
int16_t echo_caller_key(int ch);
int16_t emit_char(int ch);
// ANSI control, sent only when callerInfo.graphicsLevel is 2. goto_xy returns 1 when
// nothing was sent.
int16_t goto_xy(int column, int row);
int16_t clear_to_eol();
int16_t clear_screen();

// Local screen only.
int16_t local_char(int ch);
int16_t local_string(const char* text);
int16_t set_status_line(const char* text, int foreground, int background);
int16_t draw_status_line();
int16_t clear_local_screen();
int16_t get_local_cursor(int* column, int* row);
int16_t set_local_cursor(int column, int row);
int16_t hide_local_cursor();
int16_t show_local_cursor();

// Takes the output as standing in plain text, outside any ANSI sequence (as at the start).
void reset_output_sequence();

// Sends everything queued for the line and the local screen. Every wait flushes first.
void flush_output();

}  // namespace terminal
