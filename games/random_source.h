// Where the games' rules take their random draws from: each call gives the next draw, 0 to
// 32767, as the program's generator does (terminal/random.h); the rules consume draws in
// the order and number the game's play needs, so the same source gives the same game.
#pragma once

#include <functional>

namespace games {

using RandomSource = std::function<int()>;

}  // namespace games
