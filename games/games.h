// The six games and their dispatch from the game menu.
#pragma once

#include <cstdint>

#include "games/game_common.h"
#include "games/game_seat.h"

namespace data {
struct CasinoFiles;
struct VisitRecords;
}  // namespace data

namespace games {

// Runs game n (1 to 6) on the seat the game menu hands it (the player, the deck, the
// style); 0 is refused with a message, logged in the error log of `files` and `visit`; 7
// and above do nothing.
PlayOutcome play_game(int n, const GameSeat& seat, const data::CasinoFiles& files,
                      const data::VisitRecords& visit);

PlayOutcome play_high_low(const GameSeat& seat);
PlayOutcome play_baccarat(const GameSeat& seat);
PlayOutcome play_draw_poker(const GameSeat& seat);
PlayOutcome play_keno(const GameSeat& seat);
PlayOutcome play_blackjack(const GameSeat& seat);
PlayOutcome play_horse_race(const GameSeat& seat);

}  // namespace games
