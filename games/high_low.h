// High/Low's table on the screen: three face-down cards, one turned. The rules are in
// games/high_low_rules.h.
#pragma once

#include "games/game_common.h"
#include "games/game_screens.h"
#include "games/high_low_rules.h"

namespace games {

extern const GameScreen kHighLowScreen;

}  // namespace games
