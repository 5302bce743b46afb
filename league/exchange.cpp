#include "league/exchange.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>

#include "league/bulletins.h"
#include "league/inbox.h"
#include "league/journal.h"
#include "league/league_user.h"
#include "league/local_board.h"
#include "league/mail_watch.h"
#include "league/run_lock.h"
#include "league/settings.h"
#include "league/signing.h"
#include "league/standings.h"
#include "league/state.h"
#include "league/whole_files.h"

namespace league {

namespace {

constexpr int64_t kDay = 86400;

bool read_file(const std::string& path, std::string& bytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st = {};
    bool ok = ::fstat(fd, &st) == 0;
    if (ok) {
        bytes.resize(size_t(st.st_size));
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::read(fd, &bytes[done], bytes.size() - done);
            if (n <= 0) break;
            done += size_t(n);
        }
        ok = done == bytes.size();
    }
    ::close(fd);
    return ok;
}

// A stored file of our own folder, parsed again.
bool load_document(const std::string& path, LeagueDocument& doc) {
    std::string bytes, why;
    Envelope envelope;
    return read_file(path, bytes) && open_envelope(bytes, envelope, why) == EnvelopeState::kWhole &&
           parse_document(envelope.document, doc, why);
}

std::string extension_of(const std::string& name) {
    std::string lower = lower_case(name);
    return lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".mlt") == 0 ? "mlt" : "mls";
}

// Moves an inbox file into bad/ under a name of our own, with a .why file beside it.
void set_aside(const std::string& casino, const InboxFile& file, const std::string& reason,
               Journal& journal) {
    std::string bad = league_path(casino, "bad");
    ::mkdir(bad.c_str(), 0755);
    std::time_t now = std::time(nullptr);
    std::tm tm = {};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string target;
    for (int n = 1;; ++n) {
        target = bad + "/" + stamp + "-" + std::to_string(n) + "." + extension_of(file.name);
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0) break;
    }
    std::string why = "file: " + printable(file.name) + "\nreason: " + reason +
                      "\nset aside: " + local_time_text(now) + "\n";
    std::string error;
    write_whole(target + ".why", why, error);
    if (::rename(file.path.c_str(), target.c_str()) != 0) {
        // Another file system: copy what was read, then remove the original.
        if (write_whole(target, file.bytes, error)) ::unlink(file.path.c_str());
    }
    journal.note("set aside " + printable(file.name) + " as bad/" + target.substr(bad.size() + 1) +
                 ": " + reason);
}

// Removes this board's older files of kind `ext` from `outbox`: a newer one replaces them.
void remove_older(const std::string& outbox, const std::string& prefix, const char* ext,
                  uint64_t sequence) {
    DIR* dir = ::opendir(outbox.c_str());
    if (!dir) return;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        std::string tail = std::string(".") + ext;
        if (name.size() <= prefix.size() + tail.size() || name.compare(0, prefix.size(), prefix) ||
            name.compare(name.size() - tail.size(), tail.size(), tail))
            continue;
        std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - tail.size());
        if (digits.empty() || digits.size() > 19 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        if (std::stoull(digits) < sequence) ::unlink((outbox + "/" + name).c_str());
    }
    ::closedir(dir);
}

std::string sealed(const LeagueDocument& doc, const std::string& secretKey) {
    std::string head = envelope_head(document_json(doc));
    return head + sign(head, secretKey);
}

// A document of this board with the sequence just saved.
LeagueDocument document_head(DocumentKind kind, const Settings& settings, const State& state,
                             const std::string& bbsName) {
    LeagueDocument doc;
    doc.kind = kind;
    doc.league = settings.league;
    doc.season = state.season;
    doc.board = settings.board;
    doc.sequence = state.sequence;
    doc.bbsName = bbsName;
    return doc;
}

// "1 board", "3 boards".
std::string count_of(size_t n, const char* thing) {
    return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

int64_t age_days(int64_t now, int64_t since) {
    return now > since ? (now - since) / kDay : 0;
}

// Temporary files a killed run left (".<name>.XXXXXX" beside each file it writes): under the
// run lock no other run is writing, so every one of them is a leftover.
void sweep_leftovers(const std::string& folder, const std::string& prefix, bool all = false) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        bool temporary = name.size() > prefix.size() + 7 &&
                         name.compare(0, prefix.size(), prefix) == 0 &&
                         name[name.size() - 7] == '.';
        if (temporary || (all && name != "." && name != ".."))
            ::unlink((folder + "/" + name).c_str());
    }
    ::closedir(dir);
}

void sweep_all_leftovers(const std::string& casino, const Settings& settings) {
    sweep_leftovers(casino, ".LEAGUE");
    sweep_leftovers(league_path(casino, ""), ".");
    sweep_leftovers(league_path(casino, "boards"), ".");
    sweep_leftovers(league_path(casino, "bad"), ".");
    // The outboxes' hidden folders hold nothing between two runs.
    for (const Peer& peer : settings.peers) sweep_leftovers(peer.outbox + "/.miraleague", "", true);
}

}  // namespace

std::string exchange_file_name(unsigned league, const std::string& board, unsigned long long seq,
                               bool table) {
    return "l" + std::to_string(league) + "-" + lower_case(board) + "-" + std::to_string(seq) +
           (table ? ".mlt" : ".mls");
}

int run_exchange(const std::string& casino, std::string& error) {
    Settings settings;
    if (!load_settings(casino, settings, error)) return 1;
    RunLock lock(league_path(casino, "run.lock"));
    if (!lock.held()) {
        std::string path = league_path(casino, "run.lock");
        error = "cannot open " + path + ": " + std::strerror(lock.error()) + "; " +
                ownership_hint(casino, path);
        return 1;
    }
    State state;
    std::string key;
    if (!load_state(casino, state, error) || !load_secret_key(casino, key, error)) return 1;
    Journal journal(casino);
    int64_t now = std::time(nullptr);
    sweep_all_leftovers(casino, settings);

    // 1. Judge every league file of the inbox; of one board's files the highest is taken.
    std::vector<InboxFile> files = read_inbox(settings.inbox);
    std::vector<Judgement> verdicts;
    std::map<std::string, size_t> best;  // lower-case board -> index of its highest file
    for (const InboxFile& f : files) {
        verdicts.push_back(judge_file(f, settings, state));
        Judgement& j = verdicts.back();
        if (j.verdict != Verdict::kTake) continue;
        std::string id = lower_case(j.doc.board);
        auto it = best.find(id);
        if (it == best.end()) {
            best[id] = verdicts.size() - 1;
            continue;
        }
        Judgement& other = verdicts[it->second];
        Judgement& lower = other.doc.sequence >= j.doc.sequence ? j : other;
        const Judgement& higher = &lower == &j ? other : j;
        lower.verdict = Verdict::kDrop;
        lower.reason = (lower.doc.sequence == higher.doc.sequence ? "a duplicate of sequence "
                                                                  : "older: sequence ") +
                       std::to_string(lower.doc.sequence) + " of board " + lower.doc.board +
                       ", beside sequence " + std::to_string(higher.doc.sequence);
        if (&lower == &other) it->second = verdicts.size() - 1;
    }

    // 2. Keep what is taken, then save the state, before anything leaves the inbox.
    std::map<std::string, LeagueDocument> taken;  // lower-case board -> snapshot, this run
    std::map<std::string, PendingFile> pending;
    std::string boardsDir = league_path(casino, "boards");
    if (settings.hub) ::mkdir(boardsDir.c_str(), 0755);
    for (size_t i = 0; i < files.size(); ++i) {
        Judgement& j = verdicts[i];
        if (j.verdict == Verdict::kWait) {
            std::string id = to_hex(files[i].name);
            auto it = state.pending.find(id);
            PendingFile p{files[i].bytes.size(), now};
            if (it != state.pending.end() && it->second.size == p.size)
                p.firstSeen = it->second.firstSeen;
            if (now - p.firstSeen >= int64_t(settings.pendingMinutes) * 60) {
                j.verdict = Verdict::kSetAside;
                j.reason +=
                    ", and still so after " + std::to_string(settings.pendingMinutes) + " minutes";
                continue;
            }
            pending[id] = p;
            journal.note("left " + printable(files[i].name) + " in the inbox for now: " + j.reason);
            continue;
        }
        if (j.verdict != Verdict::kTake) continue;
        std::string id = lower_case(j.doc.board);
        if (settings.hub) {
            if (!write_whole(boardsDir + "/" + id + ".mls", files[i].bytes, error)) return 1;
            state.boards[id] = {j.doc.sequence, now};
            journal.note("took sequence " + std::to_string(j.doc.sequence) + " of board " +
                         j.doc.board + " (" + std::to_string(j.doc.players.size()) + " players)");
            taken[id] = std::move(j.doc);
        } else {
            if (!write_whole(league_path(casino, "table.mlt"), files[i].bytes, error)) return 1;
            watch_table(state, settings, j.doc);
            if (j.doc.season > state.season) {
                journal.note("the coordinator opened season " + std::to_string(j.doc.season));
                state.season = j.doc.season;
            }
            state.tableSequence = j.doc.sequence;
            state.tableReceivedAt = now;
            journal.note("took the league table, sequence " + std::to_string(j.doc.sequence) +
                         " of board " + j.doc.board);
        }
    }
    state.pending = pending;
    if (!save_state(casino, state, error)) return 1;

    // 3. Now the inbox: taken and dropped files go, bad ones are set aside.
    for (size_t i = 0; i < files.size(); ++i) {
        const Judgement& j = verdicts[i];
        if (j.verdict == Verdict::kTake) {
            ::unlink(files[i].path.c_str());
        } else if (j.verdict == Verdict::kDrop) {
            journal.note("dropped " + printable(files[i].name) + ": " + j.reason);
            ::unlink(files[i].path.c_str());
        } else if (j.verdict == Verdict::kSetAside) {
            set_aside(casino, files[i], j.reason, journal);
        }
    }

    // 4. This board's own data, with a new sequence saved before it is used.
    // The casino's files are named bare, as the door names them.
    LocalBoard local;
    if (::chdir(casino.c_str()) != 0) {
        error = "cannot enter the casino directory " + casino;
        return 1;
    }
    if (!read_local_board(local, error)) return 1;
    ++state.sequence;
    watch_outboxes(state, settings, now);
    if (!save_state(casino, state, error)) return 1;

    LeagueStanding standing;
    standing.league = settings.league;
    standing.season = state.season;
    if (settings.hub) {
        BoardData own{settings.board, local.bbsName, std::move(local.players)};
        LeagueDocument table = document_head(DocumentKind::kTable, settings, state, own.bbsName);
        table.boards.push_back(
            {own.board, own.bbsName, state.sequence, 0, uint32_t(own.players.size()), false});
        std::vector<BoardData> members;
        members.reserve(settings.peers.size());
        for (const Peer& peer : settings.peers) {
            std::string id = lower_case(peer.board);
            auto held = state.boards.find(id);
            if (held == state.boards.end()) continue;
            int64_t age = age_days(now, held->second.receivedAt);
            if (age > settings.dropDays) {
                journal.note("board " + peer.board +
                             " left out of the table: nothing from it for " + std::to_string(age) +
                             " days");
                continue;
            }
            LeagueDocument doc;
            auto it = taken.find(id);
            if (it != taken.end()) {
                doc = std::move(it->second);
            } else if (!load_document(boardsDir + "/" + id + ".mls", doc)) {
                journal.note("the stored data of board " + peer.board +
                             " cannot be read; it counts again with its next snapshot");
                continue;
            }
            table.boards.push_back({peer.board, doc.bbsName, doc.sequence, age,
                                    uint32_t(doc.players.size()), age > settings.quietDays});
            members.push_back({peer.board, doc.bbsName, std::move(doc.players)});
        }
        std::vector<const BoardData*> all{&own};
        for (const BoardData& m : members) all.push_back(&m);
        table.top = league_top(all);
        std::string bytes = sealed(table, key);
        std::string name =
            exchange_file_name(settings.league, settings.board, state.sequence, true);
        for (const Peer& peer : settings.peers) {
            if (!send_to_outbox(peer.outbox, name, bytes, error)) return 1;
            remove_older(peer.outbox, name.substr(0, name.rfind('-') + 1), "mlt", state.sequence);
        }
        journal.note("wrote the league table, sequence " + std::to_string(state.sequence) + ", " +
                     count_of(table.boards.size(), "board") + ", for " +
                     count_of(settings.peers.size(), "member"));
        standing.boards = table.boards.size();
        standing.top = std::move(table.top);
    } else {
        if (settings.peers.empty()) {
            error = "this member has no coordinator yet: name it with miraleague peer";
            return 1;
        }
        const Peer& hub = settings.peers.front();
        LeagueDocument snapshot =
            document_head(DocumentKind::kSnapshot, settings, state, local.bbsName);
        snapshot.players = local.players;
        std::string name =
            exchange_file_name(settings.league, settings.board, state.sequence, false);
        if (!send_to_outbox(hub.outbox, name, sealed(snapshot, key), error)) return 1;
        remove_older(hub.outbox, name.substr(0, name.rfind('-') + 1), "mls", state.sequence);
        journal.note("wrote snapshot " + std::to_string(state.sequence) + " (" +
                     std::to_string(snapshot.players.size()) + " players) for the coordinator " +
                     hub.board);

        LeagueDocument table;
        if (state.tableSequence > 0 && load_document(league_path(casino, "table.mlt"), table) &&
            table.season == state.season) {
            standing.boards = table.boards.size();
            standing.top = std::move(table.top);
        } else {
            BoardData own{settings.board, local.bbsName, std::move(local.players)};
            standing.boards = 1;
            standing.top = league_top({&own});
        }
    }
    if (!write_league_bulletins(casino, standing, error)) return 1;
    return 0;
}

int open_season(const std::string& casino, std::string& error) {
    Settings settings;
    if (!load_settings(casino, settings, error)) return 1;
    if (!settings.hub) {
        error = "only the coordinator opens a season; this board follows its tables";
        return 1;
    }
    RunLock lock(league_path(casino, "run.lock"));
    State state;
    if (!load_state(casino, state, error)) return 1;
    ++state.season;
    state.boards.clear();
    if (!save_state(casino, state, error)) return 1;
    std::string boardsDir = league_path(casino, "boards");
    if (DIR* dir = ::opendir(boardsDir.c_str())) {
        while (dirent* e = ::readdir(dir))
            if (e->d_name[0] != '.') ::unlink((boardsDir + "/" + e->d_name).c_str());
        ::closedir(dir);
    }
    Journal journal(casino, false);
    journal.note("opened season " + std::to_string(state.season));
    std::printf("Season %u is open: the members follow it with the next table.\n", state.season);
    return 0;
}

}  // namespace league
