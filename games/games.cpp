// Interim: replaced by the game dispatch.
#include "games/games.h"

int16_t play_game(int) { return 0; }
