// The registration of a new player, and of a broke one again: the nickname (unique, case
// aside), the graphics mode, and the record set up with $10000.
#pragma once

#include "casino/login.h"

// A broke player is told that he is created again.
void announce_new_player_again();
// Asks until the nickname is free (or empty: the name without its trailing blanks).
void choose_nickname(const char* name);
void choose_graphics_mode();
// The record of the visit: a new player's slot and name, and every player's new start.
void set_up_record(bool newPlayer, const Search& s, const char* name);
