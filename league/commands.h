// The commands of miraleague other than run: making a board's settings and keys, naming a
// peer, and the check of a board's league in plain words.
#pragma once

#include <string>

#include "platform/failure.h"

namespace league {

struct InitRequest {
    std::string casino;
    std::string league;  // as typed
    std::string board;
    std::string inbox;
    bool hub = false;
};

// Each prints what it made, or fails with the fault in plain words.
platform::Result<void> init_board(const InitRequest& request);
platform::Result<void> add_peer(const std::string& casino, const std::string& board,
                                const std::string& key, const std::string& outbox);
// Prints the report; true when the league is in order.
platform::Result<bool> check_board(const std::string& casino);

// The absolute form of `path`, made first when `create`; the failure when it cannot.
platform::Result<std::string> absolute_folder(const std::string& path, bool create);

}  // namespace league
