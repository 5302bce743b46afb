// Blackjack's table on the screen: one player against the dealer, one deck dealt hand after
// hand. The rules are in games/blackjack_rules.h.
#pragma once

#include <cstdint>

#include "games/blackjack_rules.h"
#include "games/game_common.h"
#include "games/game_screens.h"

namespace games {

extern const GameScreen kBlackjackScreen;

// What lasts from hand to hand while the game runs.
struct BlackjackTable {
    int16_t nextCard = 100;    // deck position of the next card; over 35 shuffles first
    int16_t actionChoice = 0;  // 0 "Carte", 1 "Servie", 2 "Double"
};

// One hand on an accepted bet, from the blanking of the card area to the settlement.
// True when a line event ended it unsettled, false when it was settled.
bool play_blackjack_hand(const GameSeat& seat, BlackjackTable& table, int32_t bet);

}  // namespace games
