// Whether the mailer moves the league's files, judged from the folders alone: a file this
// board put into a peer's outbox is gone once a session with the peer worked, and the peer's
// answer comes in that same session. A file that stays, or one that left with nothing back
// from the peer, tells of a mail setup that does not work (a wrong session password, an
// outbox or inbox the mailer does not use, no poll) whatever the mailer's exit code said.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "league/document.h"
#include "league/settings.h"
#include "league/state.h"

namespace league {

// run, before this board's new files (of sequence `state.sequence`) go to the outboxes:
// notes what became of the ones put there before.
void watch_outboxes(State& state, const Settings& settings, int64_t now);

// run, when a member takes a table: whether it counts what this board had sent before.
void watch_table(State& state, const Settings& settings, const LeagueDocument& table);

struct MailReport {
    std::vector<std::string> lines;    // for the peer's entry of the check
    std::vector<std::string> faults;   // the mail does not flow
    std::vector<std::string> missing;  // not yet, before the first exchange
};

// What check says of the mail with `peer`, at `now`.
MailReport mail_report(const State& state, const Settings& settings, const Peer& peer,
                       int64_t now);

// "40 minutes", "5 hours", "15 days", "3 days 4 hours" (whole units, rounded down).
std::string duration_text(int64_t seconds);

}  // namespace league
