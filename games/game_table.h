// The loop every framed game runs between its entry and "Sortie": the game's screen (drawn
// again after "*"), the money line, the option menu, and a turn for a chosen option.
#pragma once

#include <cstdint>
#include <functional>

#include "games/game_common.h"

namespace games {

struct GameScreen;

struct GameTable {
    const GameScreen& screen;
    const ui::MarkerPlace* options;  // "Sortie" last
    int16_t count;
    void (*moneyLine)(const data::PlayerRecord& player) = show_money_line;
};

// Runs the menu of `table` from *choice on; `turn` plays a chosen option other than "Sortie"
// and returns true when the game must end. kBackToMenu after "Sortie", kVisitEnds when an
// ending line event or a turn ended the game.
PlayOutcome run_game_table(const GameSeat& seat, const GameTable& table, int16_t* choice,
                           const std::function<bool(int16_t option)>& turn);

// Asks the bet of game `game` (its default bet following the game's rule) and plays it
// with `play`, which returns true when the game must end: true when the game must end,
// false to go back to the game's menu (a refused bet included).
bool bet_and_play(const GameSeat& seat, int game, int32_t* defaultBet,
                  const std::function<bool(int32_t bet)>& play, int row = ui::kMessageRow);

// The card tables whose menu is "Mise" then "Sortie" at `menuPlaces`: a fresh deck, then
// for each "Mise" the bet of game `game` (25 offered at first) and one `hand` on it, which
// returns true when a line event ended it.
PlayOutcome run_card_table(const GameSeat& seat, const GameScreen& screen,
                           const ui::MarkerPlace* menuPlaces, int game,
                           const std::function<bool(int32_t bet)>& hand);

}  // namespace games
