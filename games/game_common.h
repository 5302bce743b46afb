// What the games share: the money line, the bet prompt and its checks, and the drawing of
// a game's screen table; the message line, the questions, the line events and the marker
// loops come from the screens' own layer.
#pragma once

#include <cstdint>

#include "ui/line_events.h"
#include "ui/marker_loop.h"
#include "ui/message_line.h"
#include "ui/questions.h"

// Results of a game routine.
enum GameResult : int16_t {
    kGameBack = 0,   // "Sortie": back to the game menu
    kGameEnded = kAskEnded,  // a line event (or High/Low's confirmed quit): the visit ends
};

// ---- Money -----------------------------------------------------------------------

// A hand's total at (column, 16), as `format` with one "%d" writes it (the card tables).
void show_total(int column, const char* format, int total);
// The money line at (1, 20): "Il vous reste : $%ld        ".
void show_money_line();
// Adds `change` (negative for a loss) to the player's money. A sum beyond the 32-bit range
// stops at its bound: a record given nearly 2^31 dollars in the editor must not wrap round
// to a debt on the next win.
void change_money(int32_t change);

// The result of a turn: the change to the player's money and the message shown.
struct Settlement {
    int32_t change;
    const char* message;
};

// ---- Bets ------------------------------------------------------------------------------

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

enum BetOutcome : int16_t {
    kBetAccepted = 0,  // *bet holds the amount
    kBetRefused = 1,   // the refusal was shown; back to the game's menu
    kBetEnded = 2,     // an ending line event: the game ends with kGameEnded
};
// The bet prompt with the checks, at (1, row); `defaultBet` follows the game's rule.
int16_t ask_bet(const BetRules& rules, int32_t* defaultBet, int32_t* bet, int row = kMessageRow);
