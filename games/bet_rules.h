// The bet rules of the games and the reading of a typed bet.
#pragma once

#include <cstdint>

namespace games {

struct BetRules {
    const char* prompt;  // with one "%ld" for the default bet
    int32_t limit;
    const char* limitMessage;
    bool defaultFollowsTyped;  // the default takes every typed value, valid or not;
                               // otherwise it changes only to an accepted bet
};

// Rules of game 1 (High/Low), 2 (Baccarat), 3 (Draw poker), 5 (Blackjack), 6 (horse
// race). Keno has no bet prompt.
const BetRules& bet_rules(int game);

// The typed amount: leading blanks, an optional sign, digits up to the first other
// character; no digits gives 0; values beyond 32 bits stop at the 32-bit bounds.
int32_t parse_bet(const char* line);
// The refusal message of a bet, or null when it is accepted.
const char* bet_refusal(int32_t bet, const BetRules& rules, int32_t money);

}  // namespace games
