// High/Low on plain values: low or high on the card turned, ace to six low, eight to king
// high, the seven to the house; even money. The screen (games/high_low.h) draws the three
// cards and asks.
#pragma once

#include <cstdint>

#include "games/settlement.h"

namespace games {

enum HighLowBet : int16_t { kBetLow = 0, kBetHigh = 1 };

// Whichever of the three face-down cards is picked, the card turned is the first of the
// freshly shuffled deck.
constexpr int16_t kHighLowTurnedCard = 0;

// Whether `bet` wins on a card of rank `rank` (0 ace ... 12 king).
bool high_low_wins(int16_t bet, int rank);
// The result of `bet` on a card of rank `rank` for an amount `amount`.
Settlement settle_high_low(int16_t bet, int rank, int32_t amount);

}  // namespace games
