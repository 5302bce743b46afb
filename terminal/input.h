// Keys from the caller and the sysop, with the line events watched while waiting.
#pragma once

#include <cstdint>

#include "terminal/event_token.h"

// Key codes of get_key besides the characters 1-127.
enum KeyEvent : int {
    kKeyCarrierLost = -1,
    kKeyIdle = -2,         // no key for 180 seconds
    kKeyTimeWarning = -3,  // under five minutes left, once per run
    kKeyTimeUp = -4,
};

// Line input stores the tokens of terminal/event_token.h in place of an event.

int16_t local_key_waiting();
int16_t poll_key_source();  // 1 local key, 2 line byte, 0 nothing
int16_t read_local_key();   // 0-127; sysop keys acted on with a remote caller give 0
int get_key();
// A line of at most 80 characters into `buffer` (at least 81 bytes), backspace editing,
// the event token in place of the line; each character echoed as typed, or as `mask`.
int16_t get_line(char* buffer, char mask = 0);
int16_t get_line_crlf(char* buffer);
int16_t check_time_left();  // 0, -1 warning due, -2 time up

// Blocks until a key source may have something, or the next clock second at the latest.
// The waits above use it; so do loops that poll poll_key_source themselves.
void wait_for_key_source();

extern int16_t timeWarningPending;  // 1 until the five-minute warning is given
