// High/Low's settlement.
#include "games/high_low_rules.h"

namespace games {

bool high_low_wins(int16_t bet, int rank) {
    // Ace to six is low, eight to king high; the seven loses both bets.
    return bet == kBetLow ? rank <= 5 : rank >= 7;
}

Settlement settle_high_low(int16_t bet, int rank, int32_t amount) {
    if (high_low_wins(bet, rank)) return {amount, "Felicitation, Vous gagner!"};
    return {-amount, "Desolee, Vous perder."};
}

}  // namespace games
