// High/Low: low or high on one of three face-down cards; the seven goes to the house.
#pragma once

#include <cstdint>

#include "games/game_common.h"
#include "games/game_screens.h"

extern const GameScreen kHighLowScreen;

enum HighLowBet : int16_t { kBetLow = 0, kBetHigh = 1 };

// The result of `bet` on a card of rank `rank` for an amount `amount`.
Settlement settle_high_low(int16_t bet, int rank, int32_t amount);
