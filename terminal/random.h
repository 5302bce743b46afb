// The program's random generator, seeded once per run from the timer by the drop-file
// dispatch; the games draw from it. s = s * 214013 + 2531011, result (s >> 16) & 32767.
#pragma once

#include <cstdint>

namespace terminal {

void seed_random(uint32_t seed);
int random_next();

}  // namespace terminal
