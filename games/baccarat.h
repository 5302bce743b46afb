// Baccarat's table on the screen. The rules are in games/baccarat_rules.h.
#pragma once

#include "games/baccarat_rules.h"
#include "games/game_screens.h"

namespace games {

extern const GameScreen kBaccaratScreen;

}  // namespace games
