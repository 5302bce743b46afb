// The bet rules of the games and the reading of a typed bet.
#include "games/bet_rules.h"

#include <cstdint>
#include <cstdlib>

namespace games {

namespace {

// Holds the prompt, limit and refusal text of each game that asks for a bet, and judges what the
// player typed. A typed line becomes a number through parse_bet, and bet_refusal then measures
// that number against the game's rules and the player's money. Bad input needs no error path,
// since a line without digits reads as 0, which is refused as a bet.
const BetRules kHighLowBet{"Combien d'argent voulez-vous miser [%ld]: ", 5000,
                           "Desolee, la mise limite est de $5000.\a", true};
const BetRules kBaccaratBet{"Combien d'argent voulez-vous miser [%ld]: ", 5000,
                            "Desolee, la mise limite est de $5000.\a", false};
const BetRules kDrawPokerBet{"Combien d'argents voulez-vous miser [%ld]: ", 500,
                             "Desolee, la mise limite est de $500.\a", false};
const BetRules kBlackjackBet{"Combien d'argents voulez-vous miser [%ld]: ", 5000,
                             "Desolee, la mise limite est de $5000.\a", false};
const BetRules kHorseRaceBet{"Combien d'argents voulez-vous miser [%ld]: ", 1000,
                             "Desolee, la mise limite est de $1000.\a", true};

}  // namespace

const BetRules& bet_rules(int game) {
    switch (game) {
        case 1:
            return kHighLowBet;
        case 2:
            return kBaccaratBet;
        case 3:
            return kDrawPokerBet;
        case 5:
            return kBlackjackBet;
        case 6:
            return kHorseRaceBet;
        default:
            std::abort();  // Keno and unknown games have no bet prompt
    }
}

int32_t parse_bet(const char* line) {
    const char* p = line;
    while (*p == ' ' || *p == '\t') ++p;
    bool negative = false;
    // The sign is stepped over whether plus or minus, and only one is taken: "--5" stops at the
    // second sign and gives 0.
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Capping at 2147483648 on each digit keeps a long line from overflowing 64 bits, and that
        // one extra unit lets -2147483648 through; a positive value is lowered to 2147483647
        // below.
        if (value > int64_t(INT32_MAX) + 1) value = int64_t(INT32_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    return int32_t(value);
}

const char* bet_refusal(int32_t bet, const BetRules& rules, int32_t money) {
    // The first failing test picks the message: 6000 against a limit of 5000 reports the limit
    // even when the money is short too.
    if (bet < 1) return "Desolee, la mise est ilegal.\a";
    if (bet > rules.limit) return rules.limitMessage;
    if (bet > money) return "Desolee, vous n'avez pas assez d'argents.\a";
    return nullptr;
}

}  // namespace games
