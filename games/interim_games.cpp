// Interim: the games not written yet go straight back to the menu.
#include "games/games.h"

int16_t play_baccarat() { return 0; }
int16_t play_draw_poker() { return 0; }
int16_t play_keno() { return 0; }
int16_t play_horse_race() { return 0; }
