// The league files in a board's inbox, and how each one is judged. The inbox is the
// mailer's inbound folder, shared with other mail: only names ending in .mls (a snapshot) or
// .mlt (a table), in any case, are the league's, and only regular files are opened (never a
// link). A file's name says nothing that is trusted: what it holds decides.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "league/document.h"
#include "league/settings.h"
#include "league/state.h"
#include "platform/directory.h"

namespace league {

struct InboxFile {
    std::string name;  // as found in the folder
    std::string path;
    std::string bytes;
    dev_t dev = 0;  // the file read: only it is ever removed or moved, never what has
    ino_t ino = 0;  // taken its name since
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

// The league files of an inbox, their names read once, in name order.
struct InboxListing {
    platform::Directory folder;
    std::vector<InboxFile> files;  // not read yet
};
// False with `error` when the inbox exists but cannot be read; a missing inbox is empty.
bool list_inbox(const std::string& inbox, InboxListing& listing, std::string& error);

// Reads one listed file whole, never through a link.
void read_inbox_file(const platform::Directory& folder, InboxFile& file);

// The league files of `inbox`, read whole, in name order.
std::vector<InboxFile> read_inbox(const std::string& inbox);

// Judges one file on its own, against the settings and what the state holds; the choice of
// the highest among several files of one board is the caller's.
Judgement judge_file(const InboxFile& file, const Settings& settings, const State& state);

// Lower case.
std::string lower_case(const std::string& s);

}  // namespace league
