#include "league/exchange.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

#include "league/bulletins.h"
#include "league/file_batch.h"
#include "league/inbox.h"
#include "league/journal.h"
#include "league/league_failure.h"
#include "league/league_user.h"
#include "league/local_board.h"
#include "league/mail_watch.h"
#include "league/parallel.h"
#include "league/run_lock.h"
#include "league/settings.h"
#include "league/signing.h"
#include "league/standings.h"
#include "league/state.h"
#include "league/whole_files.h"
#include "platform/directory.h"

namespace league {

namespace {

constexpr int64_t kDay = 86400;

bool read_file(const std::string& path, std::string& bytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st = {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              uint64_t(st.st_size) <= kEnvelopeHead + kMaxDocument + kSignatureSize;
    if (ok) {
        bytes.clear();
        read_up_to(fd, bytes, size_t(st.st_size));
        ok = bytes.size() == size_t(st.st_size);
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

// Bytes of league files held at once while files are read side by side: one file of the
// largest length and more, whatever the inbox holds.
constexpr size_t kBytesAtOnce = 24u << 20;
constexpr uint64_t kLongestFile = kEnvelopeHead + kMaxDocument + kSignatureSize;

// What the merge needs of one member's data: all that league_top can take from it.
struct HeldBoard {
    std::string bbsName;
    uint64_t sequence = 0;
    uint32_t players = 0;
    std::vector<LeaguePlayer> best;
};

HeldBoard held_board(LeagueDocument&& doc) {
    HeldBoard b;
    b.bbsName = std::move(doc.bbsName);
    b.sequence = doc.sequence;
    b.players = uint32_t(doc.players.size());
    b.best = board_best(std::move(doc.players));
    return b;
}

// One inbox file's judgement, and what was kept of a file taken.
struct Judged {
    Judgement j;
    long staged = -1;  // its copy in the batch of the files taken
    HeldBoard held;    // the coordinator's: a member's data
};

// An inbox file read again whole (a league file's length at most), while it is still the
// file that was judged.
bool read_again(const platform::Directory& inbox, const InboxFile& file, std::string& bytes) {
    int fd = inbox.open_for_reading(file.name);
    if (fd < 0) return false;
    struct stat st = {};
    bool ok = ::fstat(fd, &st) == 0 && st.st_dev == file.dev && st.st_ino == file.ino &&
              uint64_t(st.st_size) <= kLongestFile;
    if (ok) {
        bytes.clear();
        read_up_to(fd, bytes, size_t(st.st_size));
    }
    ::close(fd);
    return ok;
}

std::string extension_of(const std::string& name) {
    std::string lower = lower_case(name);
    return lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".mlt") == 0 ? "mlt" : "mls";
}

// bad/, opened once per run and its names read once: each file set aside takes the next
// free name of the second, without looking at the folder again.
class BadFolder {
  public:
    explicit BadFolder(const std::string& casino) : casino_(casino) {}

    // Moves an inbox file into bad/ under a name of our own, with a .why file beside it;
    // the failure when bad/ is refused (the file then stays in the inbox).
    platform::Result<void> set_aside(const platform::Directory& inbox, const InboxFile& file,
                                     const std::string& reason, Journal& journal) {
        if (platform::Result<void> opened = open(); !opened) return opened;
        std::time_t now = std::time(nullptr);
        std::tm tm = {};
        localtime_r(&now, &tm);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
        if (stamp_ != stamp) {
            stamp_ = stamp;
            next_ = 1;
        }
        std::string why = "file: " + printable(file.name) + "\nreason: " + reason +
                          "\nset aside: " + local_time_text(now) + "\n";
        std::string target;
        for (int tries = 0;; ++tries, ++next_) {
            target = stamp_ + "-" + std::to_string(next_) + "." + extension_of(file.name);
            if (names_.count(target) || names_.count(target + ".why")) continue;
            int err = dir_.create_whole(target + ".why", why.data(), why.size(), 0666);
            if (err == 0) break;
            if (err != EEXIST || tries > 1000)
                return league_failure("cannot write " +
                                      refusal(dir_.path_of(target + ".why"), err));
        }
        ++next_;
        names_.insert(target);
        names_.insert(target + ".why");
        int err = inbox.move_if_same(file.name, file.dev, file.ino, dir_, target);
        if (err == EXDEV) {
            // Another file system: a copy of it, then the original goes.
            std::string bytes;
            err = read_again(inbox, file, bytes) ? dir_.create_whole(target, bytes.data(),
                                                                      bytes.size(), 0666)
                                                  : ESTALE;
            if (err == 0) inbox.remove_if_same(file.name, file.dev, file.ino);
        }
        if (err != 0) {
            dir_.remove_own_file(target + ".why");
            journal.note("left " + printable(file.name) + " in the inbox: " +
                         refusal(inbox.path_of(printable(file.name)), err) + " (" + reason +
                         ")");
            return {};
        }
        journal.note("set aside " + printable(file.name) + " as bad/" + target + ": " + reason);
        return {};
    }

  private:
    platform::Result<void> open() {
        if (!opened_) {
            opened_ = true;
            platform::Directory leagueDir =
                platform::Directory::open(league_path(casino_, ""), refused_);
            if (leagueDir.valid()) {
                platform::Result<platform::Directory> bad = own_folder(leagueDir, "bad", true);
                if (bad)
                    dir_ = std::move(bad.value());
                else
                    refused_ = bad.failure().text();
            }
            std::vector<std::string> names;
            int err = 0;
            if (dir_.valid() && dir_.names(names, err)) names_.insert(names.begin(), names.end());
        }
        if (dir_.valid()) return {};
        return league_failure(refused_);
    }

    std::string casino_;
    bool opened_ = false;
    std::string refused_;
    platform::Directory dir_;
    std::set<std::string> names_;
    std::string stamp_;
    int next_ = 1;
};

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
// run lock no other run is writing, so every one of them is a leftover. The outboxes' hidden
// folders are swept as a file is put into them.
void sweep_all_leftovers(const std::string& casino) {
    std::string ignored;
    platform::Directory casinoDir = platform::Directory::open(casino, ignored);
    sweep_leftovers(casinoDir, "LEAGUE");
    platform::Directory leagueDir = platform::Directory::open(league_path(casino, ""), ignored);
    sweep_leftovers(leagueDir, "");
    for (const char* own : {"boards", "bad"}) {
        platform::Result<platform::Directory> folder = own_folder(leagueDir, own, false);
        if (folder) sweep_leftovers(folder.value(), "");
    }
}

// Sends one file to a peer; a refusal is logged and kept in `failures`, and the other peers
// are still served.
void send(const Peer& peer, const std::string& name, const std::string& bytes, Journal& journal,
          std::vector<std::string>& failures) {
    std::vector<std::string> notes;
    platform::Result<void> sent = send_to_outbox(peer.outbox, name, bytes, notes);
    for (const std::string& n : notes) journal.note(n);
    if (!sent) {
        const std::string error = sent.failure().text();
        journal.note("nothing sent to " + peer.board + ": " + error);
        failures.push_back(error);
    }
}

// Sends the table to every member: the outboxes are opened side by side, the files made
// durable together and moved in, then each outbox's older tables removed. A refused outbox
// is logged and kept in `failures`, and the other members are still served.
void send_table(const std::vector<Peer>& peers, const std::string& name, const std::string& bytes,
                Journal& journal, std::vector<std::string>& failures) {
    std::vector<Outbox> boxes(peers.size());
    std::vector<std::string> errors(peers.size());
    std::vector<std::vector<std::string>> notes(peers.size());
    std::vector<long> staged(peers.size(), -1);
    FileBatch sent;
    for_each_index(peers.size(), league_threads(), [&](size_t p) {
        platform::Result<void> opened = open_outbox(peers[p].outbox, name, boxes[p]);
        if (!opened) {
            errors[p] = opened.failure().text();
            return;
        }
        platform::Result<long> added = sent.add(boxes[p].box, name, bytes, 0666, &boxes[p].staging);
        if (added)
            staged[p] = added.value();
        else
            errors[p] = "cannot put " + name + " into " + peers[p].outbox + ": " +
                        added.failure().text();
    });
    platform::Result<void> committed = sent.commit();
    for_each_index(peers.size(), kDiskThreads, [&](size_t p) {
        if (committed && staged[p] >= 0) remove_older(boxes[p], name, notes[p]);
    });
    for (size_t p = 0; p < peers.size(); ++p) {
        for (const std::string& n : notes[p]) journal.note(n);
        if (staged[p] >= 0 && !committed)
            errors[p] = "cannot put " + name + " into " + peers[p].outbox + ": " +
                        committed.failure().text();
        if (errors[p].empty()) continue;
        journal.note("nothing sent to " + peers[p].board + ": " + errors[p]);
        failures.push_back(errors[p]);
    }
}

std::string joined(const std::vector<std::string>& failures) {
    std::string out;
    for (const std::string& f : failures) out += (out.empty() ? "" : "; ") + f;
    return out;
}

// What one run works on from its start to its end, under the run lock.
struct Run {
    std::string casino;
    Settings settings;
    State state;
    std::string key;  // this board's secret key
    Journal journal;
    int64_t now = 0;
    std::vector<std::string> failures;  // refusals that let the rest of the run go on
};

// The members' data taken by this run, by lower-case board id (the coordinator's).
using TakenBoards = std::map<std::string, HeldBoard>;

platform::Failure lock_refusal(const std::string& casino, const RunLock& lock) {
    std::string path = league_path(casino, "run.lock");
    return league_failure("cannot open " + path + ": " + std::strerror(lock.error()) + "; " +
                          ownership_hint(casino, path));
}

// The inbox's league files in name order, at most filesPerRun of them: the rest wait for the
// next run, and the waiting state of those kept from before goes into `pending` with them.
// An inbox that cannot be read is logged and kept in the run's failures, and holds nothing.
InboxListing files_to_judge(Run& run, std::map<std::string, PendingFile>& pending) {
    InboxListing listing;
    if (platform::Result<InboxListing> listed = list_inbox(run.settings.inbox); listed) {
        listing = std::move(listed.value());
    } else {
        run.journal.note(listed.failure().text());
        run.failures.push_back(listed.failure().text());
    }
    std::vector<InboxFile>& files = listing.files;
    size_t most = size_t(run.settings.filesPerRun);
    if (files.size() > most) {
        for (size_t i = most; i < files.size(); ++i) {
            auto it = run.state.pending.find(to_hex(files[i].name));
            if (it != run.state.pending.end()) pending.insert(*it);
        }
        run.journal.note(std::to_string(files.size() - most) +
                         " files left in the inbox for the next run: a run judges at most " +
                         std::to_string(most) + " (filesPerRun in settings.json)");
        files.resize(most);
    }
    return listing;
}

// Where the files taken are staged: the league's folder, and on the coordinator its boards/
// (made when missing).
struct OwnFolders {
    platform::Directory league;
    platform::Directory boards;
};

platform::Result<OwnFolders> open_own_folders(const std::string& casino, bool hub) {
    OwnFolders own;
    std::string refused;
    own.league = platform::Directory::open(league_path(casino, ""), refused);
    if (!own.league.valid()) return league_failure(refused);
    if (hub) {
        platform::Result<platform::Directory> made = own_folder(own.league, "boards", true);
        if (!made) return made.failure();
        own.boards = std::move(made.value());
    }
    return own;
}

// Every file judged on its own into `judged`, a few side by side within a bound of bytes
// held; a file taken is staged in `kept` at once, for all to be made durable together. The
// failure of a file taken that could not be staged.
platform::Result<void> judge_files(InboxListing& listing, const Run& run, const OwnFolders& own,
                                   FileBatch& kept, std::vector<Judged>& judged) {
    const Settings& settings = run.settings;
    std::string stageError;
    std::mutex stageFailed;
    ByteBudget budget(kBytesAtOnce);
    for_each_index(listing.files.size(), league_threads(), [&](size_t i) {
        InboxFile& f = listing.files[i];
        struct stat st = {};
        if (listing.folder.status(f.name, st) && S_ISREG(st.st_mode)) f.size = uint64_t(st.st_size);
        BudgetShare share(budget, size_t(std::min(f.size, kLongestFile)));
        Judged& out = judged[i];
        out.j = judge_file(listing.folder, f, settings, run.state);
        if (out.j.verdict == Verdict::kTake) {
            platform::Result<long> added =
                settings.hub
                    ? kept.add(own.boards, lower_case(out.j.doc.board) + ".mls", f.bytes, 0666)
                    : kept.add(own.league, "table.mlt", f.bytes, 0666);
            if (added) {
                out.staged = added.value();
            } else {
                std::lock_guard<std::mutex> hold(stageFailed);
                if (stageError.empty()) stageError = added.failure().text();
            }
            if (settings.hub) out.held = held_board(std::move(out.j.doc));
        }
        std::string().swap(f.bytes);
    });
    if (!stageError.empty()) return league_failure(stageError);
    return {};
}

// Of one board's files taken, the highest is kept; the others are dropped, and their copies
// taken out of `kept`.
void keep_highest(std::vector<Judged>& judged, FileBatch& kept) {
    std::map<std::string, size_t> best;  // lower-case board -> index of its highest file
    for (size_t i = 0; i < judged.size(); ++i) {
        Judgement& j = judged[i].j;
        if (j.verdict != Verdict::kTake) continue;
        std::string id = lower_case(j.doc.board);
        auto it = best.find(id);
        if (it == best.end()) {
            best[id] = i;
            continue;
        }
        Judged& other = judged[it->second];
        Judged& lower = other.j.doc.sequence >= j.doc.sequence ? judged[i] : other;
        const Judged& higher = &lower == &judged[i] ? other : judged[i];
        lower.j.verdict = Verdict::kDrop;
        lower.j.reason = (lower.j.doc.sequence == higher.j.doc.sequence
                              ? "a duplicate of sequence "
                              : "older: sequence ") +
                         std::to_string(lower.j.doc.sequence) + " of board " + lower.j.doc.board +
                         ", beside sequence " + std::to_string(higher.j.doc.sequence);
        kept.drop(lower.staged);
        if (&lower == &other) it->second = i;
    }
}

// A file not whole yet stays in the inbox, its waiting noted in `pending`, until it has been
// so for pendingMinutes: then it is to be set aside.
void wait_or_set_aside(const InboxFile& file, Judgement& j, Run& run,
                       std::map<std::string, PendingFile>& pending) {
    std::string id = to_hex(file.name);
    auto it = run.state.pending.find(id);
    PendingFile p{file.size, run.now};
    if (it != run.state.pending.end() && it->second.size == p.size)
        p.firstSeen = it->second.firstSeen;
    if (run.now - p.firstSeen >= int64_t(run.settings.pendingMinutes) * 60) {
        j.verdict = Verdict::kSetAside;
        j.reason +=
            ", and still so after " + std::to_string(run.settings.pendingMinutes) + " minutes";
        return;
    }
    pending[id] = p;
    run.journal.note("left " + printable(file.name) + " in the inbox for now: " + j.reason);
}

// A file taken into the state: on the coordinator a member's sequence, with its data kept in
// `taken`; on a member the league table, and the season it opens.
void take_file(Judged& judged, Run& run, TakenBoards& taken) {
    const LeagueDocument& doc = judged.j.doc;
    std::string id = lower_case(doc.board);
    if (run.settings.hub) {
        run.state.boards[id] = {doc.sequence, run.now};
        run.journal.note("took sequence " + std::to_string(doc.sequence) + " of board " +
                         doc.board + " (" + std::to_string(judged.held.players) + " players)");
        taken[id] = std::move(judged.held);
        return;
    }
    watch_table(run.state, run.settings, doc);
    if (doc.season > run.state.season) {
        run.journal.note("the coordinator opened season " + std::to_string(doc.season));
        run.state.season = doc.season;
    }
    run.state.tableSequence = doc.sequence;
    run.state.tableReceivedAt = run.now;
    run.journal.note("took the league table, sequence " + std::to_string(doc.sequence) +
                     " of board " + doc.board);
}

// What is taken is kept (the batch committed), then the state saved, before anything leaves
// the inbox.
platform::Result<TakenBoards> keep_taken(Run& run, const std::vector<InboxFile>& files,
                                         std::vector<Judged>& judged,
                                         std::map<std::string, PendingFile>& pending,
                                         FileBatch& kept) {
    TakenBoards taken;
    for (size_t i = 0; i < files.size(); ++i) {
        Judgement& j = judged[i].j;
        if (j.verdict == Verdict::kWait)
            wait_or_set_aside(files[i], j, run, pending);
        else if (j.verdict == Verdict::kTake)
            take_file(judged[i], run, taken);
    }
    if (platform::Result<void> committed = kept.commit(); !committed) return committed.failure();
    run.state.pending = std::move(pending);
    if (platform::Result<void> saved = save_state(run.casino, run.state); !saved)
        return saved.failure();
    return taken;
}

// The inbox once what it held is kept: taken and dropped files go, bad ones are set aside.
// A refused bad/ is logged once and kept in the run's failures; its files stay.
void clear_inbox(Run& run, const InboxListing& listing, const std::vector<Judged>& judged) {
    BadFolder bad(run.casino);
    std::string badRefused;
    for (size_t i = 0; i < listing.files.size(); ++i) {
        const InboxFile& file = listing.files[i];
        const Judgement& j = judged[i].j;
        if (j.verdict == Verdict::kTake) {
            listing.folder.remove_if_same(file.name, file.dev, file.ino);
        } else if (j.verdict == Verdict::kDrop) {
            run.journal.note("dropped " + printable(file.name) + ": " + j.reason);
            listing.folder.remove_if_same(file.name, file.dev, file.ino);
        } else if (j.verdict == Verdict::kSetAside) {
            platform::Result<void> setAside =
                bad.set_aside(listing.folder, file, j.reason, run.journal);
            if (!setAside && badRefused.empty()) {
                const std::string refused = setAside.failure().text();
                badRefused = refused;
                run.journal.note("files to set aside are left in the inbox: " + refused);
                run.failures.push_back(refused);
            }
        }
    }
}

// This board's own data, with a new sequence saved before it is used. The casino's files
// are named bare, as the door names them: the run works in the casino directory from here.
platform::Result<LocalBoard> own_data_with_new_sequence(Run& run) {
    if (::chdir(run.casino.c_str()) != 0)
        return league_failure("cannot enter the casino directory " + run.casino);
    platform::Result<LocalBoard> local = read_local_board();
    if (!local) return local;
    ++run.state.sequence;
    watch_outboxes(run.state, run.settings, run.now);
    if (platform::Result<void> saved = save_state(run.casino, run.state); !saved)
        return saved.failure();
    return local;
}

// The members' data not taken by this run and not too old to count, read again from their
// stored files side by side, by the members' order in the settings; empty where a file
// cannot be read.
std::vector<std::optional<HeldBoard>> stored_boards(const Run& run, const TakenBoards& taken) {
    const Settings& settings = run.settings;
    const std::string boardsDir = league_path(run.casino, "boards");
    std::vector<std::optional<HeldBoard>> stored(settings.peers.size());
    std::vector<size_t> toRead;
    for (size_t p = 0; p < settings.peers.size(); ++p) {
        std::string id = lower_case(settings.peers[p].board);
        auto held = run.state.boards.find(id);
        if (held != run.state.boards.end() && !taken.count(id) &&
            age_days(run.now, held->second.receivedAt) <= settings.dropDays)
            toRead.push_back(p);
    }
    ByteBudget budget(kBytesAtOnce);
    for_each_index(toRead.size(), league_threads(), [&](size_t k) {
        size_t p = toRead[k];
        std::string path = boardsDir + "/" + lower_case(settings.peers[p].board) + ".mls";
        struct stat st = {};
        if (::stat(path.c_str(), &st) != 0 || uint64_t(st.st_size) > kLongestFile) return;
        BudgetShare share(budget, size_t(st.st_size));
        LeagueDocument doc;
        if (load_document(path, doc)) stored[p] = held_board(std::move(doc));
    });
    return stored;
}

// The members that count in the table, each given its line in `table`: its data taken by
// this run, else its stored data. A member silent for longer than dropDays, or whose stored
// data cannot be read, is left out with a note.
std::vector<BoardData> table_members(Run& run, TakenBoards& taken,
                                     std::vector<std::optional<HeldBoard>>& stored,
                                     LeagueDocument& table) {
    const Settings& settings = run.settings;
    std::vector<BoardData> members;
    members.reserve(settings.peers.size());
    for (size_t p = 0; p < settings.peers.size(); ++p) {
        const Peer& peer = settings.peers[p];
        std::string id = lower_case(peer.board);
        auto held = run.state.boards.find(id);
        if (held == run.state.boards.end()) continue;
        int64_t age = age_days(run.now, held->second.receivedAt);
        if (age > settings.dropDays) {
            run.journal.note("board " + peer.board +
                             " left out of the table: nothing from it for " + std::to_string(age) +
                             " days");
            continue;
        }
        HeldBoard data;
        auto it = taken.find(id);
        if (it != taken.end()) {
            data = std::move(it->second);
        } else if (stored[p]) {
            data = std::move(*stored[p]);
        } else {
            run.journal.note("the stored data of board " + peer.board +
                             " cannot be read; it counts again with its next snapshot");
            continue;
        }
        table.boards.push_back(
            {peer.board, data.bbsName, data.sequence, age, data.players, age > settings.quietDays});
        members.push_back({peer.board, data.bbsName, std::move(data.best)});
    }
    return members;
}

// The standing the bulletins show, of this league and season.
LeagueStanding standing_of(const Run& run, size_t boards, std::vector<TableEntry>&& top) {
    LeagueStanding standing;
    standing.league = run.settings.league;
    standing.season = run.state.season;
    standing.boards = boards;
    standing.top = std::move(top);
    return standing;
}

// The coordinator: the league table, of its own players and the members' that count, sent to
// every member.
LeagueStanding send_league_table(Run& run, LocalBoard&& local, TakenBoards& taken) {
    const Settings& settings = run.settings;
    BoardData own{settings.board, local.bbsName, std::move(local.players)};
    LeagueDocument table = document_head(DocumentKind::kTable, settings, run.state, own.bbsName);
    table.boards.push_back(
        {own.board, own.bbsName, run.state.sequence, 0, uint32_t(own.players.size()), false});
    std::vector<std::optional<HeldBoard>> stored = stored_boards(run, taken);
    std::vector<BoardData> members = table_members(run, taken, stored, table);
    std::vector<const BoardData*> all{&own};
    for (const BoardData& m : members) all.push_back(&m);
    table.top = league_top(all);
    std::string bytes = sealed(table, run.key);
    std::string name =
        exchange_file_name(settings.league, settings.board, run.state.sequence, true);
    size_t refused = run.failures.size();
    send_table(settings.peers, name, bytes, run.journal, run.failures);
    run.journal.note("wrote the league table, sequence " + std::to_string(run.state.sequence) +
                     ", " + count_of(table.boards.size(), "board") + ", for " +
                     count_of(settings.peers.size() - (run.failures.size() - refused), "member"));
    return standing_of(run, table.boards.size(), std::move(table.top));
}

// A member: its snapshot sent to the coordinator. Its standing is the last table taken, of
// this season; else its own players alone.
platform::Result<LeagueStanding> send_snapshot(Run& run, LocalBoard&& local) {
    const Settings& settings = run.settings;
    if (settings.peers.empty())
        return league_failure("this member has no coordinator yet: name it with miraleague peer");
    const Peer& hub = settings.peers.front();
    LeagueDocument snapshot =
        document_head(DocumentKind::kSnapshot, settings, run.state, local.bbsName);
    snapshot.players = local.players;
    std::string name =
        exchange_file_name(settings.league, settings.board, run.state.sequence, false);
    size_t refused = run.failures.size();
    send(hub, name, sealed(snapshot, run.key), run.journal, run.failures);
    if (run.failures.size() == refused)
        run.journal.note("wrote snapshot " + std::to_string(run.state.sequence) + " (" +
                         std::to_string(snapshot.players.size()) +
                         " players) for the coordinator " + hub.board);

    LeagueDocument table;
    if (run.state.tableSequence > 0 && load_document(league_path(run.casino, "table.mlt"), table) &&
        table.season == run.state.season)
        return standing_of(run, table.boards.size(), std::move(table.top));
    BoardData own{settings.board, local.bbsName, std::move(local.players)};
    return standing_of(run, 1, league_top({&own}));
}

// Removes the members' stored snapshots (<id>.mls) of boards/, and nothing else.
void remove_stored_snapshots(const std::string& casino) {
    std::string ignored;
    platform::Directory leagueDir = platform::Directory::open(league_path(casino, ""), ignored);
    platform::Result<platform::Directory> ownBoards = own_folder(leagueDir, "boards", false);
    platform::Directory boards;
    if (ownBoards) boards = std::move(ownBoards.value());
    std::vector<std::string> names;
    int err = 0;
    if (boards.valid() && boards.names(names, err)) {
        for (const std::string& n : names)
            if (n[0] != '.' && n.size() > 4 && n.compare(n.size() - 4, 4, ".mls") == 0)
                boards.remove_own_file(n);
    }
}

}  // namespace

std::string exchange_file_name(unsigned league, const std::string& board, unsigned long long seq,
                               bool table) {
    return "l" + std::to_string(league) + "-" + lower_case(board) + "-" + std::to_string(seq) +
           (table ? ".mlt" : ".mls");
}

platform::Result<void> run_exchange(const std::string& casino) {
    platform::Result<Settings> settings = load_settings(casino);
    if (!settings) return settings.failure();
    RunLock lock(league_path(casino, "run.lock"));
    if (!lock.held()) return lock_refusal(casino, lock);
    platform::Result<State> state = load_state(casino);
    if (!state) return state.failure();
    platform::Result<std::string> key = load_secret_key(casino);
    if (!key) return key.failure();
    Run run{casino, std::move(settings.value()), std::move(state.value()),
            std::move(key.value()), Journal(casino), std::time(nullptr), {}};
    sweep_all_leftovers(casino);

    std::map<std::string, PendingFile> pending;  // the inbox's files left waiting, by name
    InboxListing listing = files_to_judge(run, pending);
    platform::Result<OwnFolders> own = open_own_folders(casino, run.settings.hub);
    if (!own) return own.failure();
    std::vector<Judged> judged(listing.files.size());
    FileBatch kept;
    if (platform::Result<void> staged = judge_files(listing, run, own.value(), kept, judged);
        !staged)
        return staged;
    keep_highest(judged, kept);
    platform::Result<TakenBoards> taken = keep_taken(run, listing.files, judged, pending, kept);
    if (!taken) return taken.failure();
    clear_inbox(run, listing, judged);

    platform::Result<LocalBoard> local = own_data_with_new_sequence(run);
    if (!local) return local.failure();
    platform::Result<LeagueStanding> standing =
        run.settings.hub ? send_league_table(run, std::move(local.value()), taken.value())
                         : send_snapshot(run, std::move(local.value()));
    if (!standing) return standing.failure();
    if (platform::Result<void> written = write_league_bulletins(casino, standing.value());
        !written) {
        run.journal.note(written.failure().text());
        run.failures.push_back(written.failure().text());
    }
    if (run.failures.empty()) return {};
    return league_failure(joined(run.failures));
}

platform::Result<void> open_season(const std::string& casino) {
    platform::Result<Settings> settings = load_settings(casino);
    if (!settings) return settings.failure();
    if (!settings.value().hub)
        return league_failure("only the coordinator opens a season; this board follows its tables");
    RunLock lock(league_path(casino, "run.lock"));
    platform::Result<State> loadedState = load_state(casino);
    if (!loadedState) return loadedState.failure();
    State& state = loadedState.value();
    ++state.season;
    state.boards.clear();
    if (platform::Result<void> saved = save_state(casino, state); !saved) return saved.failure();
    // The members' stored snapshots go with the old season.
    remove_stored_snapshots(casino);
    Journal journal(casino, false);
    journal.note("opened season " + std::to_string(state.season));
    std::printf("Season %u is open: the members follow it with the next table.\n", state.season);
    return {};
}

}  // namespace league
