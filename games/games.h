// The six games and their dispatch from the game menu.
#pragma once

#include <cstdint>

#include "games/game_seat.h"

struct CasinoFiles;
struct VisitRecords;

namespace games {

// What a game leaves the game menu to do.
enum class PlayOutcome : int16_t {
    kBackToMenu = 0,  // the game's "Sortie", or a game number with no game
    kVisitEnds = 2,   // a line event ended the game (or High/Low's quit was confirmed)
};

// Runs game n (1 to 6) on the seat the game menu hands it (the player, the deck, the
// style); 0 is refused with a message, logged in the error log of `files` and `visit`; 7
// and above do nothing.
PlayOutcome play_game(int n, const GameSeat& seat, const CasinoFiles& files,
                      const VisitRecords& visit);

int16_t play_high_low(const GameSeat& seat);
int16_t play_baccarat(const GameSeat& seat);
int16_t play_draw_poker(const GameSeat& seat);
int16_t play_keno(const GameSeat& seat);
int16_t play_blackjack(const GameSeat& seat);
int16_t play_horse_race(const GameSeat& seat);

}  // namespace games
