// Keys from the caller and the sysop, with the line events watched while waiting.
#pragma once

#include <cstdint>

#include "terminal/event_token.h"

namespace terminal {

// Key codes of get_key besides the characters 1-127.
enum KeyEvent : int {
    kKeyCarrierLost = -1,
    kKeyIdle = -2,         // no key for 180 seconds
    kKeyTimeWarning = -3,  // under five minutes left, once per run
    kKeyTimeUp = -4,
};

// Line input stores the tokens of terminal/event_token.h in place of an event.

int get_key();
// A line of at most 80 characters into `buffer` (at least 81 bytes), backspace editing,
// the event token in place of the line; each character echoed as typed, or as `mask`.
int16_t get_line(char* buffer, char mask = 0);
int16_t get_line_crlf(char* buffer);
int16_t check_time_left();  // 0, -1 warning due, -2 time up
// Waits `ms` milliseconds by the clock, the line still watched: every key typed meanwhile,
// on the line or the local keyboard, is thrown away. 0 at the end of the wait, -1 as soon
// as the carrier is lost (nothing is waited for then).
int16_t wait_discarding_keys(int ms);

}  // namespace terminal
