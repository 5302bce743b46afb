#include "league/commands.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <vector>

#include "league/document.h"
#include "league/inbox.h"
#include "league/journal.h"
#include "league/league_failure.h"
#include "league/league_user.h"
#include "league/mail_watch.h"
#include "league/settings.h"
#include "league/signing.h"
#include "league/state.h"

namespace league {

namespace {

constexpr long long kDay = 86400;

// Makes each missing folder of `path` with mode 2770: the inbox and the outboxes are shared
// by group with the mailer (the group of a set-group-id parent is kept, and new folders
// keep it). False with errno set when one cannot be made.
bool make_folders(const std::string& path) {
    std::string part;
    size_t at = 0;
    while (at != std::string::npos) {
        at = path.find('/', at + 1);
        part = path.substr(0, at);
        if (part.empty()) continue;
        if (::mkdir(part.c_str(), 0770) == 0) {
            if (::chmod(part.c_str(), 02770) != 0) return false;
        } else if (errno != EEXIST) {
            return false;
        }
    }
    return true;
}

bool parse_number(const std::string& text, unsigned long& value) {
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoul(text);
    return true;
}

// A failure when this user may not do `want` (R_OK, W_OK, X_OK) with the shared folder
// `folder`, the inbox or an outbox.
platform::Result<void> shared_folder_usable(const std::string& what, const std::string& folder,
                                            int want) {
    if (::access(folder.c_str(), want) == 0) return {};
    std::string me = user_name(::geteuid());
    return league_failure("user " + me + " cannot " +
                          ((want & R_OK) ? "read and write" : "write") + " " + what + " " +
                          folder + " (" + path_owner_text(folder) +
                          "): share it by group with the mailer (chgrp <the mailer's group> " +
                          folder + "; chmod 2770 " + folder + "), with " + me + " in that group");
}

}  // namespace

platform::Result<std::string> absolute_folder(const std::string& path, bool create) {
    if (path.empty()) return league_failure("an empty folder name");
    if (create && !make_folders(path)) {
        int err = errno;
        std::string error = "cannot create the folder " + path + ": " + std::strerror(err);
        if (err == EACCES)
            error += "; make its parent a folder of the mailer's spool shared by group with user " +
                     user_name(::geteuid()) +
                     " (as root, for Debian's binkd: /usr/bin/install -d -o ftn -g ftn -m 2770 <parent> "
                     "and /usr/sbin/adduser " +
                     user_name(::geteuid()) + " ftn)";
        return league_failure(error);
    }
    char resolved[PATH_MAX];
    struct stat st;
    if (!::realpath(path.c_str(), resolved) || ::stat(resolved, &st) != 0 || !S_ISDIR(st.st_mode))
        return league_failure("the folder " + path + " does not exist");
    return std::string(resolved);
}

namespace {

// A failure unless `board` is a board id.
platform::Result<void> board_id_usable(const std::string& board) {
    if (valid_board_id(board)) return {};
    return league_failure("a board id is 1 to 16 of A-Z a-z 0-9 . _ -, not \"" + printable(board) +
                          "\"");
}

// The league number as typed, 1 to 65535.
platform::Result<uint32_t> league_number(const std::string& typed) {
    unsigned long number = 0;
    if (parse_number(typed, number) && number >= 1 && number <= 65535) return uint32_t(number);
    return league_failure(
        "the league number must be 1 to 65535 (0 would accept every league's files), "
        "not \"" +
        printable(typed) + "\"");
}

// Makes the casino's league folder; a failure when it cannot, or when the casino already
// has a board's settings or key.
platform::Result<void> new_league_folder(const std::string& casino) {
    std::string folder = league_path(casino, "");
    if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
        int err = errno;
        return league_failure("cannot create " + folder + ": " + std::strerror(err));
    }
    struct stat st;
    if (::stat(league_path(casino, "settings.json").c_str(), &st) == 0 ||
        ::stat(league_path(casino, "secret.key").c_str(), &st) == 0)
        return league_failure("this casino already has league settings in " + folder +
                              "; remove that folder first to start again with a new key");
    return {};
}

// The peer `board` of the board `self`, with its key and its outbox, made when missing.
platform::Result<Peer> named_peer(const std::string& self, const std::string& board,
                                  const std::string& keyText, const std::string& outbox) {
    if (platform::Result<void> id = board_id_usable(board); !id) return id.failure();
    if (lower_case(board) == lower_case(self))
        return league_failure("board " + board + " is this board itself");
    Peer peer;
    peer.board = board;
    if (!from_hex(keyText, kPublicKeySize, peer.publicKey))
        return league_failure(
            "a public key is the 64 hex digits that miraleague init printed on that board");
    platform::Result<std::string> absoluteOutbox = absolute_folder(outbox, true);
    if (!absoluteOutbox) return absoluteOutbox.failure();
    peer.outbox = absoluteOutbox.value();
    if (platform::Result<void> usable =
            shared_folder_usable("the outbox", peer.outbox, W_OK | X_OK);
        !usable)
        return usable.failure();
    return peer;
}

}  // namespace

platform::Result<void> init_board(const InitRequest& r) {
    platform::Result<uint32_t> number = league_number(r.league);
    if (!number) return number.failure();
    if (platform::Result<void> id = board_id_usable(r.board); !id) return id;
    platform::Result<std::string> inbox = absolute_folder(r.inbox, true);
    if (!inbox) return inbox.failure();
    if (platform::Result<void> usable =
            shared_folder_usable("the inbox", inbox.value(), R_OK | W_OK | X_OK);
        !usable)
        return usable;
    if (platform::Result<void> folder = new_league_folder(r.casino); !folder) return folder;
    if (!signing_start())
        return league_failure("libsodium cannot start (no source of random numbers)");
    Settings s;
    s.inbox = inbox.value();
    s.league = number.value();
    s.board = r.board;
    s.hub = r.hub;
    KeyPair pair = make_key_pair();
    s.publicKey = pair.publicKey;
    platform::Result<void> saved = save_secret_key(r.casino, pair.secretKey);
    if (saved) saved = save_settings(r.casino, s);
    if (!saved) return saved;
    std::printf("%s\n", to_hex(pair.publicKey).c_str());
    return {};
}

platform::Result<void> add_peer(const std::string& casino, const std::string& board,
                                const std::string& keyText, const std::string& outbox) {
    platform::Result<Settings> loaded = load_settings(casino);
    if (!loaded) return loaded.failure();
    Settings& s = loaded.value();
    platform::Result<Peer> peer = named_peer(s.board, board, keyText, outbox);
    if (!peer) return peer.failure();
    const Peer* old = s.peer(board);
    if (!s.hub && !s.peers.empty() && !old)
        return league_failure("a member has one coordinator, and it is already " +
                              s.peers.front().board);
    if (old) {
        for (Peer& p : s.peers)
            if (&p == old) p = peer.value();
    } else {
        s.peers.push_back(peer.value());
    }
    if (platform::Result<void> saved = save_settings(casino, s); !saved) return saved;
    std::printf("%s %s: sends to %s\n", old ? "Changed" : "Added", board.c_str(),
                peer.value().outbox.c_str());
    return {};
}

namespace {

// What the league's user may do with the league's own files and the shared folders; each
// failure is a fault that says what to change.
class AccessCheck {
  public:
    AccessCheck(const std::string& casino, std::vector<std::string>& faults)
        : casino_(casino), faults_(faults), me_(running_account()) {
        if (!casino_owner(casino, owner_)) owner_ = me_;
    }

    const Account& owner() const { return owner_; }
    bool owner_runs() const { return me_.uid == owner_.uid; }
    const Account& me() const { return me_; }

    // `path` must allow `want` to the owner; `required` when a missing path is a fault too.
    void need(const std::string& path, int want, const char* fix, bool required = true) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) {
            if (required) faults_.push_back(path + " is missing");
            return;
        }
        bool ok = owner_runs() ? ::access(path.c_str(), want) == 0
                               : may_access(owner_, path, want);
        if (ok) return;
        std::string verb = (want & R_OK) && (want & W_OK) ? "read and write"
                           : (want & W_OK)               ? "write into"
                                                         : "read";
        faults_.push_back("user " + owner_.name + " cannot " + verb + " " + path + " (" +
                          path_owner_text(path) + "): " + fix);
    }

  private:
    std::string casino_;
    std::vector<std::string>& faults_;
    Account me_;
    Account owner_;
};

std::string key_fix(const std::string& owner) {
    return "the league's files are the casino owner's: chown -R " + owner + " <casino>/" +
           kLeagueFolder;
}

// Prints the files set aside in bad/, with their reasons; how many there are.
size_t print_set_aside(const std::string& bad) {
    DIR* dir = ::opendir(bad.c_str());
    if (!dir) return 0;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".why") == 0)
            names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::ifstream in(bad + "/" + name);
        std::string line, file, reason;
        while (std::getline(in, line)) {
            if (line.rfind("file: ", 0) == 0) file = line.substr(6);
            if (line.rfind("reason: ", 0) == 0) reason = line.substr(8);
        }
        std::printf("Set aside: bad/%s (was %s): %s\n",
                    printable(name.substr(0, name.size() - 4)).c_str(), printable(file).c_str(),
                    printable(reason, 400).c_str());
    }
    return names.size();
}

// What the check found: faults that say what to change, and what the first exchanges
// still have to bring.
struct Findings {
    std::vector<std::string> faults;
    std::vector<std::string> missing;
};

std::string shared_fix(const std::string& owner) {
    return "share it by group with the mailer (chmod 2770, the mailer's group), with " + owner +
           " in that group";
}

// The board, who the check is for, and its settings and state as they stand.
void print_heading(const Settings& s, const State& state, const AccessCheck& access) {
    std::printf("League %u, board %s, %s, season %u\n", s.league, s.board.c_str(),
                s.hub ? "the coordinator" : "a member", state.season);
    if (access.owner_runs())
        std::printf("Checked as user %s, the owner of the casino, who runs the league\n",
                    access.owner().name.c_str());
    else
        std::printf(
            "Checked for user %s, the owner of the casino, who runs the league (this is user "
            "%s: what %s may do is read from the files' owners and modes)\n",
            access.owner().name.c_str(), access.me().name.c_str(), access.owner().name.c_str());
    std::printf("Inbox: %s\n", s.inbox.c_str());
    std::printf("Public key of this board: %s\n", to_hex(s.publicKey).c_str());
    std::printf(
        "Limits: quiet after %d days, left out of the table after %d days; a file that "
        "cannot be read whole is set aside after %d minutes; the mail is named as stuck after "
        "%d minutes\n",
        s.quietDays, s.dropDays, s.pendingMinutes, s.mailMinutes);
    std::printf("Last sequence written by this board: %llu\n",
                static_cast<unsigned long long>(state.sequence));
}

// A file or folder of the league's own, what its user must be able to do with it, and
// whether its absence is a fault (the others are made by the first run).
struct LeagueFileNeed {
    const char* name;  // in the league's folder; empty for the folder itself
    int want;
    bool required;
};

constexpr LeagueFileNeed kLeagueFileNeeds[] = {
    {"", W_OK | X_OK, true},
    {"run.lock", R_OK | W_OK, false},
    {"league.log", R_OK | W_OK, false},
    {"bad", W_OK | X_OK, false},
    {"boards", W_OK | X_OK, false},
};

// What the league's user needs: its own files, the casino's folder for the bulletins, and
// the inbox it shares with the mailer.
void check_own_files(const std::string& casino, const std::string& inbox, AccessCheck& access,
                     std::vector<std::string>& faults) {
    const std::string& owner = access.owner().name;
    const std::string keyFix = key_fix(owner);
    if (access.owner_runs()) {
        platform::Result<std::string> key = load_secret_key(casino);
        if (!key) faults.push_back(key.failure().text());
    } else {
        access.need(league_path(casino, "secret.key"), R_OK, keyFix.c_str());
    }
    for (const LeagueFileNeed& file : kLeagueFileNeeds)
        access.need(league_path(casino, file.name), file.want, keyFix.c_str(), file.required);
    access.need(casino, W_OK | X_OK,
                ("the bulletins are written into the casino's folder: chown " + owner + " " +
                 casino)
                    .c_str());
    access.need(inbox, R_OK | W_OK | X_OK, shared_fix(owner).c_str());
}

// The coordinator's view of member `board`: when its last snapshot came, and whether it
// has gone quiet.
void check_member_snapshot(const std::string& board, const Settings& s, const State& state,
                           long long now, Findings& findings) {
    auto it = state.boards.find(lower_case(board));
    if (it == state.boards.end()) {
        std::printf("  %-16s no data yet\n", "");
        findings.missing.push_back("no snapshot taken from " + board + " yet");
        return;
    }
    long long age = now - it->second.receivedAt;
    long long days = age > 0 ? age / kDay : 0;
    std::printf("  %-16s last sequence %llu, taken %s ago\n", "",
                static_cast<unsigned long long>(it->second.sequence), duration_text(age).c_str());
    if (days > s.dropDays) {
        std::printf("  %-16s GONE QUIET: nothing for %s, left out of the table\n", "",
                    duration_text(age).c_str());
        findings.faults.push_back(board + " has sent nothing for " + duration_text(age) +
                                  " and is left out of the table");
    } else if (days > s.quietDays) {
        std::printf("  %-16s QUIET: nothing for %s (left out after %d days)\n", "",
                    duration_text(age).c_str(), s.dropDays);
        findings.faults.push_back(board + " has gone quiet: nothing for " + duration_text(age));
    }
}

// Each peer: its outbox and key, the mail with it and, for the coordinator, its snapshots.
void check_peers(const Settings& s, const State& state, long long now, AccessCheck& access,
                 Findings& findings) {
    if (s.peers.empty())
        findings.missing.push_back(s.hub ? "no member is named yet (miraleague peer)"
                                         : "no coordinator is named yet (miraleague peer)");
    std::printf("%s:\n", s.hub ? "Members" : "Coordinator");
    const std::string sharedFix = shared_fix(access.owner().name);
    for (const Peer& p : s.peers) {
        std::printf("  %-16s sends to %s\n", p.board.c_str(), p.outbox.c_str());
        std::printf("  %-16s key %s\n", "", to_hex(p.publicKey).c_str());
        access.need(p.outbox, W_OK | X_OK, sharedFix.c_str());
        MailReport mail = mail_report(state, s, p, now);
        for (const std::string& line : mail.lines) std::printf("  %-16s %s\n", "", line.c_str());
        findings.faults.insert(findings.faults.end(), mail.faults.begin(), mail.faults.end());
        findings.missing.insert(findings.missing.end(), mail.missing.begin(), mail.missing.end());
        if (s.hub) check_member_snapshot(p.board, s, state, now, findings);
    }
}

// The fault of a coordinator whose last table leaves out a snapshot this board sent before
// it came; empty when the table counts it.
std::string uncounted_snapshot_fault(const State& state, const std::string& board) {
    if (state.sentBeforeTable <= state.tableCounted) return {};
    std::string counted = state.tableCounted == 0
                              ? "does not count this board"
                              : "counts this board's snapshot " + std::to_string(state.tableCounted);
    return "the coordinator's last table " + counted + ", though snapshot " +
           std::to_string(state.sentBeforeTable) +
           " had left before it came: the coordinator does not take this board's files. Its "
           "check names why (a file set aside for a bad signature: compare the key it holds "
           "for " +
           board + " with this board's public key above)";
}

// The boards of the league table kept in `path`, as the coordinator last saw them; nothing
// when the file is not a whole, readable table.
void print_table_boards(const std::string& path) {
    std::string why;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    Envelope envelope;
    LeagueDocument table;
    std::string bytes = all.str();
    if (open_envelope(bytes, envelope, why) != EnvelopeState::kWhole ||
        !parse_document(envelope.document, table, why))
        return;
    for (const TableBoard& b : table.boards)
        // The coordinator counts ages in whole days.
        std::printf("  %-16s last sequence %llu, %s old at the coordinator%s\n", b.board.c_str(),
                    static_cast<unsigned long long>(b.sequence),
                    b.ageDays == 0 ? "under a day"
                                   : duration_text(int64_t(b.ageDays) * kDay).c_str(),
                    b.quiet ? ", QUIET" : "");
}

// A member's view of the league table: when the last came, and whether it counts this
// board.
void check_league_table(const std::string& casino, const Settings& s, const State& state,
                        long long now, Findings& findings) {
    if (state.tableSequence == 0) {
        std::printf("League table: none received yet\n");
        findings.missing.push_back("no league table received yet from the coordinator");
        return;
    }
    long long age = now - state.tableReceivedAt;
    long long days = age > 0 ? age / kDay : 0;
    std::printf("League table: sequence %llu, taken %s ago\n",
                static_cast<unsigned long long>(state.tableSequence), duration_text(age).c_str());
    if (days > s.quietDays)
        findings.faults.push_back("the coordinator has sent nothing for " + duration_text(age));
    std::string uncounted = uncounted_snapshot_fault(state, s.board);
    if (!uncounted.empty()) findings.faults.push_back(uncounted);
    print_table_boards(league_path(casino, "table.mlt"));
}

// The files waiting in the inbox, and whether one run takes them all.
void print_inbox(const std::string& inbox, int filesPerRun) {
    std::vector<InboxFile> waiting = read_inbox(inbox);
    for (const InboxFile& f : waiting)
        std::printf("Waiting in the inbox: %s (%llu bytes)\n", printable(f.name).c_str(),
                    static_cast<unsigned long long>(f.size));
    if (!waiting.empty())
        std::printf("%zu files wait in the inbox%s\n", waiting.size(),
                    waiting.size() > size_t(filesPerRun)
                        ? (": a run judges at most " + std::to_string(filesPerRun) +
                           " of them (filesPerRun in settings.json), the next runs the rest")
                              .c_str()
                        : "");
}

// The files set aside in the folder `bad`, each with its reason.
void check_set_aside(const std::string& bad, std::vector<std::string>& faults) {
    if (size_t aside = print_set_aside(bad))
        faults.push_back(std::to_string(aside) + " file" + (aside == 1 ? "" : "s") +
                         " set aside in " + bad + ": read why above, then remove them");
}

// Prints the verdict and what it rests on; true when the league is in order.
bool print_findings(const Findings& findings) {
    if (findings.faults.empty() && findings.missing.empty()) {
        std::printf("The league is in order.\n");
        return true;
    }
    if (!findings.faults.empty()) {
        std::printf("Not in order:\n");
        for (const std::string& f : findings.faults) std::printf("  - %s\n", f.c_str());
    }
    if (!findings.missing.empty()) {
        std::printf("Still missing (before the first exchange):\n");
        for (const std::string& m : findings.missing) std::printf("  - %s\n", m.c_str());
    }
    return false;
}

}  // namespace

platform::Result<bool> check_board(const std::string& casino) {
    platform::Result<Settings> loadedSettings = load_settings(casino);
    if (!loadedSettings) return loadedSettings.failure();
    platform::Result<State> loadedState = load_state(casino);
    if (!loadedState) return loadedState.failure();
    const Settings& s = loadedSettings.value();
    const State& state = loadedState.value();
    Findings findings;
    long long now = std::time(nullptr);
    AccessCheck access(casino, findings.faults);
    print_heading(s, state, access);
    check_own_files(casino, s.inbox, access, findings.faults);
    check_peers(s, state, now, access, findings);
    if (!s.hub) check_league_table(casino, s, state, now, findings);
    print_inbox(s.inbox, s.filesPerRun);
    check_set_aside(league_path(casino, "bad"), findings.faults);
    return print_findings(findings);
}

}  // namespace league
