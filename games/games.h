// The six games and their dispatch from the game menu.
#pragma once

#include <cstdint>

// What a game leaves the game menu to do.
enum class PlayOutcome : int16_t {
    kBackToMenu = 0,  // the game's "Sortie", or a game number with no game
    kVisitEnds = 2,   // a line event ended the game (or High/Low's quit was confirmed)
};

// Runs game n (1 to 6); 0 is refused with a message, 7 and above do nothing.
PlayOutcome play_game(int n);

int16_t play_high_low();
int16_t play_baccarat();
int16_t play_draw_poker();
int16_t play_keno();
int16_t play_blackjack();
int16_t play_horse_race();
