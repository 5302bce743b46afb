// The slot the visiting player is saved into, checked again under the player file's lock.
#pragma once

#include <cstdint>

// Two player names of at most 31 characters equal but for the case of "a" to "z".
bool same_player_name(const char* a, const char* b);

// Called while CSPLAYER.DAT is held in update mode, just before currentPlayer is written:
// when another node has meanwhile put a different player into currentRecord, moves
// currentPlayer (currentRecord and its recordNumber) to the first free slot, or to the slot
// past the end. Returns the slot to write.
int16_t confirm_player_slot();
