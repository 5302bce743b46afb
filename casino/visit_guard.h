// What start-up makes sure of before a caller plays: that the casino can save the visit,
// that no other door runs on the node number, and that the player is in no visit on another
// node. A refusal tells the caller in one line, logs its numbered message, reports the
// reason to the sysop (standard error and the system log, with the path and the system's
// error text) and ends the run with exit code 1, having written nothing else.
#pragma once

// CSPLAYER.DAT, CSINFO.DAT, MIRABET.ERR, the bulletin file and the lock file can be
// written; else error 252. Called once the configuration has been read.
void guard_casino_can_save();

// The node number's lock, for a door started by a BBS; error 251 when it is in use.
void guard_node(int node);

// The lock of the player found in record n (a returning or broke player); error 250 when
// he is in a visit on another node.
void guard_player(int record);

// The slot of a new player: the first free slot, or another free one, or the first past the
// end (`end`), whose lock no other registering node holds; that lock is taken. Returns the
// slot.
int guard_new_player_slot(int firstFree, int end);
