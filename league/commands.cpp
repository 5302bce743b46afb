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

int init_board(const InitRequest& r, std::string& error) {
    unsigned long number = 0;
    if (!parse_number(r.league, number) || number < 1 || number > 65535) {
        error =
            "the league number must be 1 to 65535 (0 would accept every league's files), "
            "not \"" +
            printable(r.league) + "\"";
        return 1;
    }
    if (!valid_board_id(r.board)) {
        error = "a board id is 1 to 16 of A-Z a-z 0-9 . _ -, not \"" + printable(r.board) + "\"";
        return 1;
    }
    Settings s;
    platform::Result<std::string> inbox = absolute_folder(r.inbox, true);
    if (!inbox) {
        error = inbox.failure().text();
        return 1;
    }
    s.inbox = inbox.value();
    if (platform::Result<void> usable =
            shared_folder_usable("the inbox", s.inbox, R_OK | W_OK | X_OK);
        !usable) {
        error = usable.failure().text();
        return 1;
    }
    std::string folder = league_path(r.casino, "");
    if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
        error = "cannot create " + folder + ": " + std::strerror(errno);
        return 1;
    }
    struct stat st;
    if (::stat(league_path(r.casino, "settings.json").c_str(), &st) == 0 ||
        ::stat(league_path(r.casino, "secret.key").c_str(), &st) == 0) {
        error = "this casino already has league settings in " + folder +
                "; remove that folder first to start again with a new key";
        return 1;
    }
    if (!signing_start()) {
        error = "libsodium cannot start (no source of random numbers)";
        return 1;
    }
    s.league = uint32_t(number);
    s.board = r.board;
    s.hub = r.hub;
    KeyPair pair = make_key_pair();
    s.publicKey = pair.publicKey;
    platform::Result<void> saved = save_secret_key(r.casino, pair.secretKey);
    if (saved) saved = save_settings(r.casino, s);
    if (!saved) {
        error = saved.failure().text();
        return 1;
    }
    std::printf("%s\n", to_hex(pair.publicKey).c_str());
    return 0;
}

int add_peer(const std::string& casino, const std::string& board, const std::string& keyText,
             const std::string& outbox, std::string& error) {
    platform::Result<Settings> loaded = load_settings(casino);
    if (!loaded) {
        error = loaded.failure().text();
        return 1;
    }
    Settings& s = loaded.value();
    if (!valid_board_id(board)) {
        error = "a board id is 1 to 16 of A-Z a-z 0-9 . _ -, not \"" + printable(board) + "\"";
        return 1;
    }
    if (lower_case(board) == lower_case(s.board)) {
        error = "board " + board + " is this board itself";
        return 1;
    }
    Peer peer;
    peer.board = board;
    if (!from_hex(keyText, kPublicKeySize, peer.publicKey)) {
        error = "a public key is the 64 hex digits that miraleague init printed on that board";
        return 1;
    }
    platform::Result<std::string> absoluteOutbox = absolute_folder(outbox, true);
    if (!absoluteOutbox) {
        error = absoluteOutbox.failure().text();
        return 1;
    }
    peer.outbox = absoluteOutbox.value();
    if (platform::Result<void> usable =
            shared_folder_usable("the outbox", peer.outbox, W_OK | X_OK);
        !usable) {
        error = usable.failure().text();
        return 1;
    }
    const Peer* old = s.peer(board);
    if (!s.hub && !s.peers.empty() && !old) {
        error = "a member has one coordinator, and it is already " + s.peers.front().board;
        return 1;
    }
    if (old) {
        for (Peer& p : s.peers)
            if (&p == old) p = peer;
    } else {
        s.peers.push_back(peer);
    }
    platform::Result<void> saved = save_settings(casino, s);
    if (!saved) {
        error = saved.failure().text();
        return 1;
    }
    std::printf("%s %s: sends to %s\n", old ? "Changed" : "Added", board.c_str(),
                peer.outbox.c_str());
    return 0;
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

}  // namespace

int check_board(const std::string& casino, std::string& error) {
    platform::Result<Settings> loadedSettings = load_settings(casino);
    if (!loadedSettings) {
        error = loadedSettings.failure().text();
        return 1;
    }
    platform::Result<State> loadedState = load_state(casino);
    if (!loadedState) {
        error = loadedState.failure().text();
        return 1;
    }
    const Settings& s = loadedSettings.value();
    const State& state = loadedState.value();
    std::vector<std::string> faults;
    std::vector<std::string> missing;
    long long now = std::time(nullptr);
    AccessCheck access(casino, faults);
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

    // What the league's user needs: its own files, the casino's folder for the bulletins,
    // and the folders it shares with the mailer.
    const std::string& owner = access.owner().name;
    std::string shared = "share it by group with the mailer (chmod 2770, the mailer's group), "
                         "with " + owner + " in that group";
    std::string secretPath = league_path(casino, "secret.key");
    if (access.owner_runs()) {
        platform::Result<std::string> key = load_secret_key(casino);
        if (!key) faults.push_back(key.failure().text());
    } else {
        access.need(secretPath, R_OK, key_fix(owner).c_str());
    }
    access.need(league_path(casino, ""), W_OK | X_OK, key_fix(owner).c_str());
    for (const char* name : {"run.lock", "league.log"})
        access.need(league_path(casino, name), R_OK | W_OK, key_fix(owner).c_str(), false);
    for (const char* name : {"bad", "boards"})
        access.need(league_path(casino, name), W_OK | X_OK, key_fix(owner).c_str(), false);
    access.need(casino, W_OK | X_OK,
                ("the bulletins are written into the casino's folder: chown " + owner + " " +
                 casino)
                    .c_str());
    access.need(s.inbox, R_OK | W_OK | X_OK, shared.c_str());

    if (s.peers.empty())
        missing.push_back(s.hub ? "no member is named yet (miraleague peer)"
                                : "no coordinator is named yet (miraleague peer)");
    std::printf("%s:\n", s.hub ? "Members" : "Coordinator");
    for (const Peer& p : s.peers) {
        std::printf("  %-16s sends to %s\n", p.board.c_str(), p.outbox.c_str());
        std::printf("  %-16s key %s\n", "", to_hex(p.publicKey).c_str());
        access.need(p.outbox, W_OK | X_OK, shared.c_str());
        MailReport mail = mail_report(state, s, p, now);
        for (const std::string& line : mail.lines) std::printf("  %-16s %s\n", "", line.c_str());
        faults.insert(faults.end(), mail.faults.begin(), mail.faults.end());
        missing.insert(missing.end(), mail.missing.begin(), mail.missing.end());
        if (!s.hub) continue;
        auto it = state.boards.find(lower_case(p.board));
        if (it == state.boards.end()) {
            std::printf("  %-16s no data yet\n", "");
            missing.push_back("no snapshot taken from " + p.board + " yet");
            continue;
        }
        long long age = now - it->second.receivedAt;
        long long days = age > 0 ? age / kDay : 0;
        std::printf("  %-16s last sequence %llu, taken %s ago\n", "",
                    static_cast<unsigned long long>(it->second.sequence),
                    duration_text(age).c_str());
        if (days > s.dropDays) {
            std::printf("  %-16s GONE QUIET: nothing for %s, left out of the table\n", "",
                        duration_text(age).c_str());
            faults.push_back(p.board + " has sent nothing for " + duration_text(age) +
                             " and is left out of the table");
        } else if (days > s.quietDays) {
            std::printf("  %-16s QUIET: nothing for %s (left out after %d days)\n", "",
                        duration_text(age).c_str(), s.dropDays);
            faults.push_back(p.board + " has gone quiet: nothing for " + duration_text(age));
        }
    }
    if (!s.hub) {
        if (state.tableSequence == 0) {
            std::printf("League table: none received yet\n");
            missing.push_back("no league table received yet from the coordinator");
        } else {
            long long age = now - state.tableReceivedAt;
            long long days = age > 0 ? age / kDay : 0;
            std::printf("League table: sequence %llu, taken %s ago\n",
                        static_cast<unsigned long long>(state.tableSequence),
                        duration_text(age).c_str());
            if (days > s.quietDays)
                faults.push_back("the coordinator has sent nothing for " + duration_text(age));
            if (state.sentBeforeTable > state.tableCounted) {
                std::string counted =
                    state.tableCounted == 0
                        ? "does not count this board"
                        : "counts this board's snapshot " + std::to_string(state.tableCounted);
                faults.push_back(
                    "the coordinator's last table " + counted + ", though snapshot " +
                    std::to_string(state.sentBeforeTable) +
                    " had left before it came: the coordinator does not take this board's "
                    "files. Its check names why (a file set aside for a bad signature: "
                    "compare the key it holds for " +
                    s.board + " with this board's public key above)");
            }
            std::string bytes, why;
            std::ifstream in(league_path(casino, "table.mlt"), std::ios::binary);
            std::ostringstream all;
            all << in.rdbuf();
            Envelope envelope;
            LeagueDocument table;
            bytes = all.str();
            if (open_envelope(bytes, envelope, why) == EnvelopeState::kWhole &&
                parse_document(envelope.document, table, why)) {
                for (const TableBoard& b : table.boards)
                    // The coordinator counts ages in whole days.
                    std::printf("  %-16s last sequence %llu, %s old at the coordinator%s\n",
                                b.board.c_str(), static_cast<unsigned long long>(b.sequence),
                                b.ageDays == 0 ? "under a day"
                                               : duration_text(int64_t(b.ageDays) * kDay).c_str(),
                                b.quiet ? ", QUIET" : "");
            }
        }
    }
    std::vector<InboxFile> waiting = read_inbox(s.inbox);
    for (const InboxFile& f : waiting)
        std::printf("Waiting in the inbox: %s (%llu bytes)\n", printable(f.name).c_str(),
                    static_cast<unsigned long long>(f.size));
    if (!waiting.empty())
        std::printf("%zu files wait in the inbox%s\n", waiting.size(),
                    waiting.size() > size_t(s.filesPerRun)
                        ? (": a run judges at most " + std::to_string(s.filesPerRun) +
                           " of them (filesPerRun in settings.json), the next runs the rest")
                              .c_str()
                        : "");
    std::string bad = league_path(casino, "bad");
    if (size_t aside = print_set_aside(bad))
        faults.push_back(std::to_string(aside) + " file" + (aside == 1 ? "" : "s") +
                         " set aside in " + bad + ": read why above, then remove them");
    if (faults.empty() && missing.empty()) {
        std::printf("The league is in order.\n");
        return 0;
    }
    if (!faults.empty()) {
        std::printf("Not in order:\n");
        for (const std::string& f : faults) std::printf("  - %s\n", f.c_str());
    }
    if (!missing.empty()) {
        std::printf("Still missing (before the first exchange):\n");
        for (const std::string& m : missing) std::printf("  - %s\n", m.c_str());
    }
    return 1;
}

}  // namespace league
