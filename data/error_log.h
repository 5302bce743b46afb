// MIRABET.ERR: two lines an entry, the start-up date with the player's name, then the text.
#pragma once

#include <cstdint>

// Appends the entry; with show = 1 also shows the text on row 22 for three seconds.
int16_t log_error(int show, const char* text);

// Today's date taken once at start-up; the log lines carry it.
extern char startDate[12];
