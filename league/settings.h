// A board's league settings, kept in the casino directory's folder miraleague/:
//   settings.json  the league, this board, its inbox, coordinator or member, the limits and
//                  the peers (id, public key in hex, outbox); written by init and peer only
//   secret.key     this board's Ed25519 secret key in hex, mode 0600, never printed
//   state.json     what run keeps between exchanges (state.h)
//   boards/        on the coordinator, the last accepted snapshot of every member, as received
//   table.mlt      on a member, the last accepted league table, as received
//   bad/           files set aside, each with a .why file that says why
//   league.log     one line per event, dated by this machine's clock
// Paths of the inbox and the outboxes are stored absolute.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/failure.h"

namespace league {

constexpr const char* kLeagueFolder = "miraleague";

struct Peer {
    std::string board;
    std::string publicKey;  // 32 bytes
    std::string outbox;
};

struct Settings {
    uint32_t league = 0;
    std::string board;
    std::string inbox;
    bool hub = false;
    std::string publicKey;    // this board's, 32 bytes
    int quietDays = 14;       // named in check after this many days without data
    int dropDays = 30;        // left out of the table after this many
    int pendingMinutes = 60;  // a file that cannot be read whole is left this long
    // A file of this board still in a peer's outbox after this long, or gone from it this
    // long with nothing from the peer since, is named by check: the mail does not flow.
    int mailMinutes = 45;
    int filesPerRun = 1000;   // inbox files judged by one run; the rest wait for the next
    std::vector<Peer> peers;

    const Peer* peer(const std::string& id) const;  // ids compared without regard to case
};

// <casino>/miraleague/<name>
std::string league_path(const std::string& casino, const std::string& name);

// The failure says in plain words (naming the file) what is missing or damaged.
platform::Result<Settings> load_settings(const std::string& casino);
platform::Result<void> save_settings(const std::string& casino, const Settings& settings);
platform::Result<std::string> load_secret_key(const std::string& casino);
platform::Result<void> save_secret_key(const std::string& casino, const std::string& key);

}  // namespace league
