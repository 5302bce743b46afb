// The horse race on the screen: the panel, the track and the horses. The rules are in
// games/horse_race_rules.h.
#pragma once

#include "games/game_seat.h"
#include "games/horse_race_rules.h"

namespace games {

// draw_new_field with the draws of the program's generator.
void draw_new_field(HorseField& field);
// Draws the horse image i (0-4) at position p (0-35).
void draw_horse(const GameSeat& seat, int i, int p);

}  // namespace games
