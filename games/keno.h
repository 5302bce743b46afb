// Keno: the ticket grid, the drawing and the pay table.
#pragma once

#include <cstdint>

constexpr int kKenoNumbers = 80;
constexpr int kKenoPicks = 6;
constexpr int kKenoDraws = 20;
constexpr int32_t kKenoTicket = 5;

// Payout of a ticket with that many marked numbers drawn.
int32_t keno_payout(int hits);
// Screen row of grid row 0-7 (row 12 stays empty between the two halves).
int16_t keno_screen_row(int gridRow);
// Screen column of the first digit of grid column 0-9.
int16_t keno_screen_column(int gridColumn);
// Draws a number 0-79 (the number shown is one more) not yet drawn, from the program's
// random generator; marks it drawn. At least one number must be left.
int16_t keno_draw_number(bool drawn[kKenoNumbers]);
