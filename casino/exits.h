// The three ways a run ends.
#pragma once

#include <cstdint>

[[noreturn]] void end_visit();
[[noreturn]] void fatal_exit();
[[noreturn]] void plain_exit();
int16_t sort_top_ten(int32_t* money, int16_t* slots, int count);
