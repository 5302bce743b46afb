// What `run` keeps between exchanges, in miraleague/state.json, rewritten whole.
// Invariants: `sequence` only rises (it is saved before a file carrying it is written, so a
// run killed at any point never reuses one); a board's entry names the highest sequence
// taken from it and when this machine took it; times are this machine's, never a sender's.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace league {

struct BoardState {
    uint64_t sequence = 0;
    int64_t receivedAt = 0;  // seconds since 1970 by this machine's clock
};

struct PendingFile {
    uint64_t size = 0;
    int64_t firstSeen = 0;
};

struct State {
    uint32_t season = 1;         // the coordinator's own; a member's follows the tables
    uint64_t sequence = 0;       // the last sequence this board wrote
    uint64_t tableSequence = 0;  // a member: the last table taken
    int64_t tableReceivedAt = 0;
    std::map<std::string, BoardState> boards;    // the coordinator: by lower-case id
    std::map<std::string, PendingFile> pending;  // inbox files not yet whole, by name
};

// A missing file is a fresh state; false with `error` when it is damaged.
bool load_state(const std::string& casino, State& state, std::string& error);
bool save_state(const std::string& casino, const State& state, std::string& error);

}  // namespace league
