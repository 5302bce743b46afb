// Keno on plain values: the $5 ticket of six numbers out of 80, the twenty numbers drawn and
// the pay table. The screen (games/keno.h) shows the grid, marks and draws.
#pragma once

#include <cstdint>
#include <string>

#include "games/random_source.h"

namespace games {

constexpr int kKenoNumbers = 80;
constexpr int kKenoPicks = 6;
constexpr int kKenoDraws = 20;
constexpr int32_t kKenoTicket = 5;

// The payout by the count of marked numbers drawn, 0 to 6.
extern const int32_t kKenoPays[kKenoPicks + 1];
// Payout of a ticket with that many marked numbers drawn (0 outside 0 to 6).
int32_t keno_payout(int hits);
// The refusal of a ticket to a player with `money`, or null when it is sold.
const char* keno_ticket_refusal(int32_t money);
// The result shown for `hits` and the payout they won.
std::string keno_message(int hits, int32_t payout);

// The numbers marked on a ticket: index k stands for number k + 1.
struct KenoTicket {
    bool marked[kKenoNumbers] = {};
    int16_t count = 0;

    // Enter on number index `index`: marks it, or unmarks it when it was marked. Returns
    // whether it is marked now.
    bool toggle(int index);
    // Marking ends at once with the sixth number.
    bool complete() const { return count >= kKenoPicks; }
};

// Draws a number 0-79 (the number shown is one more) not yet drawn, from `draw`: each draw
// whose low 7 bits are 80 or more, or name a number already drawn, is thrown away. Marks it
// drawn. At least one number must be left.
int16_t keno_draw_number(bool drawn[kKenoNumbers], const RandomSource& draw);

}  // namespace games
