// The six games and their dispatch from the game menu.
#pragma once

#include <cstdint>

int16_t play_game(int n);  // 0 back to the menu, 2 the visit ends

int16_t play_high_low();
int16_t play_baccarat();
int16_t play_draw_poker();
int16_t play_keno();
int16_t play_blackjack();
int16_t play_horse_race();
