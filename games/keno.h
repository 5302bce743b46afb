// Keno's grid on the screen. The rules are in games/keno_rules.h.
#pragma once

#include <cstdint>

#include "games/keno_rules.h"

namespace games {

// Screen row of grid row 0-7 (row 12 stays empty between the two halves).
int16_t keno_screen_row(int gridRow);
// Screen column of the first digit of grid column 0-9.
int16_t keno_screen_column(int gridColumn);
// keno_draw_number with the draws of the program's generator.
int16_t keno_draw_number(bool drawn[kKenoNumbers]);

}  // namespace games
