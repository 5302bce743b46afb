// The league files in a board's inbox, and how each one is judged. The inbox is the
// mailer's inbound folder, shared with other mail: only names ending in .mls (a snapshot) or
// .mlt (a table), in any case, are the league's, and only regular files are opened (never a
// link).
//
// Nothing of a file is read as a document before its signature holds. A file's name,
// l<league>-<board>-<sequence>.mls or .mlt (exchange.h's exchange_file_name), says which
// board signed it; the name is trusted for nothing else: it only chooses the key that the
// whole file (every byte before the signature) must verify with, and the document read
// afterwards must name the same board. A file whose name names no board of this league is
// set aside after its first 12 bytes; the rest of a file is read only when its name has
// named a key, and a file is read only while it is judged. So an inbox of files nobody
// signed costs a read and a hash of each, a few files at a time, and never a parse.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "league/document.h"
#include "league/settings.h"
#include "league/state.h"
#include "platform/directory.h"
#include "platform/failure.h"

namespace league {

struct InboxFile {
    std::string name;  // as found in the folder
    std::string path;
    uint64_t size = 0;  // when listed; a plain file that has grown since is still arriving
    // What judge_file read of it (the whole file once its signer is known); with `inMemory`
    // the file itself, and nothing is read from the folder.
    std::string bytes;
    bool inMemory = false;
    dev_t dev = 0;  // the file read: only it is ever removed or moved, never what has
    ino_t ino = 0;  // taken its name since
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
// A failure when the inbox exists but cannot be read; a missing inbox is empty.
platform::Result<InboxListing> list_inbox(const std::string& inbox);

// The league files of `inbox` with their sizes, in name order; none is read.
std::vector<InboxFile> read_inbox(const std::string& inbox);

// A file of the given bytes, judged without a folder (tests and harnesses).
InboxFile file_in_memory(const std::string& name, const std::string& bytes);

// What a league file's name says: l<league>-<board>-<sequence>.mls or .mlt, in any case.
struct LeagueFileName {
    uint32_t league = 0;
    std::string board;  // as written in the name
    uint64_t sequence = 0;
    bool table = false;
};
bool parse_file_name(const std::string& name, LeagueFileName& out);

// Reads on from `fd` until `bytes` holds `size` bytes; a file cut meanwhile reads as what it
// holds.
void read_up_to(int fd, std::string& bytes, size_t size);

// Judges one file on its own, against the settings and what the state holds, reading it from
// `folder` (never through a link) as far as its judgement needs, at most a league file's
// length; the choice of the highest among several files of one board is the caller's.
// Safe to call for several files at once.
Judgement judge_file(const platform::Directory& folder, InboxFile& file, const Settings& settings,
                     const State& state);
// The same for a file in memory.
Judgement judge_file(InboxFile&& file, const Settings& settings, const State& state);

// Lower case.
std::string lower_case(const std::string& s);

}  // namespace league
