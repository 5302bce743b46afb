#include "data/player_record.h"

PlayerRecord currentPlayer;
int16_t currentRecord = 0;
