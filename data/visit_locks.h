// CSPLAYER.LCK, beside CSPLAYER.DAT: which players are in a visit and which node numbers
// have a door running, for every node at once.
//
// Invariants: byte n (1 to 32767) is locked while player record n is in a visit, a new
// player's chosen slot included; byte 65536 + 32768 + node while a door runs on node
// number `node`. The locks are those of platform/byte_locks.h: a run holds them until it
// ends, however it ends (a node killed with SIGKILL included), and never waits for one.
// CSPLAYER.DAT itself carries no such lock, so its writers never wait on a visit.
#pragma once

#include <string>

namespace data {

constexpr const char* kVisitLockFile = "CSPLAYER.LCK";

struct VisitLocks;  // data/data_state.h: the locks as this run holds them

enum class VisitLock {
    kTaken,   // held by this run from now on
    kInUse,   // held by another run
    kFailed,  // the lock file cannot be opened or locked: `failure` says why
};

// The lock of the door's node number, for the whole run, held in `locks`.
VisitLock lock_visit_node(VisitLocks& locks, int node, std::string& failure);

// The lock of player record n for this visit; once taken it replaces the visit's lock of
// another record (a new player moving to another slot), which is let go.
VisitLock lock_visit_player(VisitLocks& locks, int record, std::string& failure);

// The record this visit holds, 0 for none.
int visit_player_record(const VisitLocks& locks);

// Lets every lock of this run go (as the end of the run does).
void release_visit_locks(VisitLocks& locks);

}  // namespace data
