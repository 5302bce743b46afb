#include "league/commands.h"

#include <dirent.h>
#include <sys/stat.h>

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
#include "league/settings.h"
#include "league/signing.h"
#include "league/state.h"

namespace league {

namespace {

constexpr long long kDay = 86400;

bool make_folders(const std::string& path) {
    std::string part;
    size_t at = 0;
    while (at != std::string::npos) {
        at = path.find('/', at + 1);
        part = path.substr(0, at);
        if (part.empty()) continue;
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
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

std::string days_text(long long days) {
    return days == 1 ? "1 day" : std::to_string(days) + " days";
}

}  // namespace

bool absolute_folder(const std::string& path, bool create, std::string& out, std::string& error) {
    if (path.empty()) {
        error = "an empty folder name";
        return false;
    }
    if (create && !make_folders(path)) {
        error = "cannot create the folder " + path + ": " + std::strerror(errno);
        return false;
    }
    char resolved[PATH_MAX];
    struct stat st;
    if (!::realpath(path.c_str(), resolved) || ::stat(resolved, &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = "the folder " + path + " does not exist";
        return false;
    }
    out = resolved;
    return true;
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
    if (!absolute_folder(r.inbox, true, s.inbox, error)) return 1;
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
    if (!save_secret_key(r.casino, pair.secretKey, error) || !save_settings(r.casino, s, error))
        return 1;
    std::printf("%s\n", to_hex(pair.publicKey).c_str());
    return 0;
}

int add_peer(const std::string& casino, const std::string& board, const std::string& keyText,
             const std::string& outbox, std::string& error) {
    Settings s;
    if (!load_settings(casino, s, error)) return 1;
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
    if (!absolute_folder(outbox, true, peer.outbox, error)) return 1;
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
    if (!save_settings(casino, s, error)) return 1;
    std::printf("%s %s: sends to %s\n", old ? "Changed" : "Added", board.c_str(),
                peer.outbox.c_str());
    return 0;
}

int check_board(const std::string& casino, std::string& error) {
    Settings s;
    State state;
    if (!load_settings(casino, s, error) || !load_state(casino, state, error)) return 1;
    std::vector<std::string> faults;
    long long now = std::time(nullptr);
    std::printf("League %u, board %s, %s, season %u\n", s.league, s.board.c_str(),
                s.hub ? "the coordinator" : "a member", state.season);
    std::printf("Inbox: %s\n", s.inbox.c_str());
    std::printf("Public key of this board: %s\n", to_hex(s.publicKey).c_str());
    std::printf(
        "Limits: quiet after %d days, left out of the table after %d days; a file that "
        "cannot be read whole is set aside after %d minutes\n",
        s.quietDays, s.dropDays, s.pendingMinutes);
    std::printf("Last sequence written by this board: %llu\n",
                static_cast<unsigned long long>(state.sequence));
    if (s.peers.empty())
        faults.push_back(s.hub ? "no member is named yet (miraleague peer)"
                               : "no coordinator is named yet (miraleague peer)");
    std::printf("%s:\n", s.hub ? "Members" : "Coordinator");
    for (const Peer& p : s.peers) {
        std::printf("  %-16s sends to %s\n", p.board.c_str(), p.outbox.c_str());
        if (!s.hub) continue;
        auto it = state.boards.find(lower_case(p.board));
        if (it == state.boards.end()) {
            std::printf("  %-16s no data yet\n", "");
            faults.push_back("no data yet from " + p.board);
            continue;
        }
        long long days = (now - it->second.receivedAt) / kDay;
        if (days < 0) days = 0;
        std::printf("  %-16s last sequence %llu, taken %s ago\n", "",
                    static_cast<unsigned long long>(it->second.sequence), days_text(days).c_str());
        if (days > s.dropDays) {
            std::printf("  %-16s GONE QUIET: nothing for %s, left out of the table\n", "",
                        days_text(days).c_str());
            faults.push_back(p.board + " has sent nothing for " + days_text(days) +
                             " and is left out of the table");
        } else if (days > s.quietDays) {
            std::printf("  %-16s QUIET: nothing for %s (left out after %d days)\n", "",
                        days_text(days).c_str(), s.dropDays);
            faults.push_back(p.board + " has gone quiet: nothing for " + days_text(days));
        }
    }
    if (!s.hub) {
        if (state.tableSequence == 0) {
            std::printf("League table: none received yet\n");
            faults.push_back("no league table received yet from the coordinator");
        } else {
            long long days = (now - state.tableReceivedAt) / kDay;
            if (days < 0) days = 0;
            std::printf("League table: sequence %llu, taken %s ago\n",
                        static_cast<unsigned long long>(state.tableSequence),
                        days_text(days).c_str());
            if (days > s.quietDays)
                faults.push_back("the coordinator has sent nothing for " + days_text(days));
            std::string bytes, why;
            std::ifstream in(league_path(casino, "table.mlt"), std::ios::binary);
            std::ostringstream all;
            all << in.rdbuf();
            Envelope envelope;
            LeagueDocument table;
            if (open_envelope(all.str(), envelope, why) == EnvelopeState::kWhole &&
                parse_document(envelope.document, table, why)) {
                for (const TableBoard& b : table.boards)
                    std::printf("  %-16s last sequence %llu, %s old at the coordinator%s\n",
                                b.board.c_str(), static_cast<unsigned long long>(b.sequence),
                                days_text(b.ageDays).c_str(), b.quiet ? ", QUIET" : "");
            }
        }
    }
    std::vector<InboxFile> waiting = read_inbox(s.inbox);
    for (const InboxFile& f : waiting)
        std::printf("Waiting in the inbox: %s (%zu bytes)\n", printable(f.name).c_str(),
                    f.bytes.size());
    std::string bad = league_path(casino, "bad");
    if (DIR* dir = ::opendir(bad.c_str())) {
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
        if (!names.empty())
            faults.push_back(std::to_string(names.size()) + " file(s) set aside in " + bad +
                             ": read why above, then remove them");
    }
    if (faults.empty()) {
        std::printf("The league is in order.\n");
        return 0;
    }
    std::printf("Not in order:\n");
    for (const std::string& f : faults) std::printf("  - %s\n", f.c_str());
    return 1;
}

}  // namespace league
