// What the games share: the money line and the bet prompt with its checks (a game's screen
// table is drawn by games/game_screens.h); the message line, the questions, the line events
// and the marker loops come from the screens' own layer.
#pragma once

#include <cstdint>

#include "games/bet_rules.h"
#include "games/game_seat.h"
#include "games/settlement.h"
#include "ui/line_events.h"
#include "ui/marker_loop.h"
#include "ui/message_line.h"
#include "ui/questions.h"

namespace games {

// What a game leaves the game menu to do.
enum class PlayOutcome : int16_t {
    kBackToMenu = 0,  // the game's "Sortie", or a game number with no game
    kVisitEnds = 2,   // a line event ended the game (or High/Low's quit was confirmed)
};

// ---- Money -----------------------------------------------------------------------

// A hand's total at (column, 16), as `format` with one "%d" writes it (the card tables).
void show_total(int column, const char* format, int total);
// The money line at (1, 20): "Il vous reste : $%ld        ".
void show_money_line(const data::PlayerRecord& player);
// Adds `change` (negative for a loss) to the player's money. A sum beyond the 32-bit range
// stops at its bound: a record given nearly 2^31 dollars in the editor must not wrap round
// to a debt on the next win.
void change_money(data::PlayerRecord& player, int32_t change);

// ---- Bets ------------------------------------------------------------------------------

enum class BetOutcome {
    kAccepted,  // *bet holds the amount
    kRefused,   // the refusal was shown; back to the game's menu
    kEnded,     // an ending line event: the game ends, and the visit with it
};
// The bet prompt with the checks, at (1, row); `defaultBet` follows the game's rule.
BetOutcome ask_bet(const data::PlayerRecord& player, const BetRules& rules, int32_t* defaultBet,
                   int32_t* bet, int row = ui::kMessageRow);

}  // namespace games
