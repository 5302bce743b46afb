// The league files in a board's inbox, and how each one is judged. The inbox is the
// mailer's inbound folder, shared with other mail: only names ending in .mls (a snapshot) or
// .mlt (a table), in any case, are the league's, and only regular files are opened (never a
// link). A file's name says nothing that is trusted: what it holds decides.
#pragma once

#include <string>
#include <vector>

#include "league/document.h"
#include "league/settings.h"
#include "league/state.h"

namespace league {

struct InboxFile {
    std::string name;  // as found in the folder
    std::string path;
    std::string bytes;
    bool unreadable = false;  // not a regular file, too long or cannot be read
    std::string problem;
};

enum class Verdict {
    kTake,      // verified, of this league and season, newer than what the board holds
    kDrop,      // verified but a duplicate or older than what the board holds
    kWait,      // not whole yet: left in the inbox for a while
    kSetAside,  // moved to bad/ with the reason
};

struct Judgement {
    Verdict verdict = Verdict::kSetAside;
    std::string reason;
    LeagueDocument doc;
};

// The league files of `inbox`, read whole, in name order.
std::vector<InboxFile> read_inbox(const std::string& inbox);

// Judges one file on its own, against the settings and what the state holds; the choice of
// the highest among several files of one board is the caller's.
Judgement judge_file(const InboxFile& file, const Settings& settings, const State& state);

// Lower case.
std::string lower_case(const std::string& s);

}  // namespace league
