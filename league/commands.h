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

// Each returns the exit code: 0, or 1 with `error` in plain words.
int init_board(const InitRequest& request, std::string& error);
int add_peer(const std::string& casino, const std::string& board, const std::string& key,
             const std::string& outbox, std::string& error);
// Prints the report; 0 when the league is in order.
int check_board(const std::string& casino, std::string& error);

// The absolute form of `path`, made first when `create`; the failure when it cannot.
platform::Result<std::string> absolute_folder(const std::string& path, bool create);

}  // namespace league
