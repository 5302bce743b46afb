// The slot the visiting player is saved into, checked again under the player file's lock.
#pragma once

#include <cstdint>

#include "platform/failure.h"

namespace data {

// Two player names of at most 31 characters equal but for the case of "a" to "z".
bool same_player_name(const char* a, const char* b);

struct SharedFile;
struct VisitLocks;
struct VisitRecords;

// Called while `playerFile` (CSPLAYER.DAT) is held in update mode, just before the visit's
// currentPlayer is written: when another node has meanwhile put a different player into
// currentRecord, moves currentPlayer (currentRecord and its recordNumber) to the first free
// slot no other visit holds in `locks`' file, or to the slot past the end. currentRecord is
// then the slot to write.
void confirm_player_slot(SharedFile& playerFile, VisitRecords& visit, VisitLocks& locks);

// Switches an open data file to update mode, binary, like switch_shared_mode; a sharing
// conflict (another node writing a record at this moment) is waited out for up to a second
// before the switch is given up. The failure is that of the last attempt.
platform::Result<void> switch_to_update_waiting(SharedFile& file);

}  // namespace data
