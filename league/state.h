// What `run` keeps between exchanges, in miraleague/state.json, rewritten whole.
// Invariants: `sequence` only rises (it is saved before a file carrying it is written, so a
// run killed at any point never reuses one); a board's entry names the highest sequence
// taken from it and when this machine took it; times are this machine's, never a sender's.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/failure.h"

namespace league {

struct BoardState {
    uint64_t sequence = 0;
    int64_t receivedAt = 0;  // seconds since 1970 by this machine's clock
};

struct PendingFile {
    uint64_t size = 0;
    int64_t firstSeen = 0;
};

// What became of this board's files for one peer, as run finds its outbox: the mailer
// takes a file from the outbox when a session with the peer works, and the peer's answer
// (its snapshot or its table) comes in the same session.
struct MailWatch {
    uint64_t sequence = 0;      // the last file this board put into the peer's outbox
    int64_t writtenAt = 0;      // when, by this machine's clock
    int64_t waitingSince = 0;   // when the oldest file still in the outbox was written
    int64_t leftSince = 0;      // when the oldest file that left with no answer yet was written
    uint64_t leftSequence = 0;  // the highest sequence seen gone from the outbox
};

struct State {
    uint32_t season = 1;         // the coordinator's own; a member's follows the tables
    uint64_t sequence = 0;       // the last sequence this board wrote
    uint64_t tableSequence = 0;  // a member: the last table taken
    int64_t tableReceivedAt = 0;
    std::map<std::string, BoardState> boards;    // the coordinator: by lower-case id
    std::map<std::string, PendingFile> pending;  // inbox files not yet whole, by name
    std::map<std::string, MailWatch> mail;       // by lower-case peer id
    // A member: this board's sequence in the last table taken (0: not in it), and the highest
    // of its sequences that had left the outbox before that table came.
    uint64_t tableCounted = 0;
    uint64_t sentBeforeTable = 0;
};

// A missing file is a fresh state; a failure when it is damaged.
platform::Result<State> load_state(const std::string& casino);
platform::Result<void> save_state(const std::string& casino, const State& state);

}  // namespace league
