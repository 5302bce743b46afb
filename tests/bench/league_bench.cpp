// The coordinator's exchange with a large league: 500 members of 1,000 players each, every
// member's new snapshot in the inbox. One iteration is one `miraleague run` of the
// coordinator: judging and verifying the 500 files, keeping them, merging the 500,000
// players into the top ten, and writing the signed table into the 500 outboxes with the
// bulletins. The files are put in place outside the timing.
//
// Beside it, the same run with every flush of the disk made a no-op (fsync, fdatasync,
// syncfs and sync_file_range of this program answer at once: the bytes reach the disk later,
// as the kernel writes them), and the floor of the work: what no merge can leave out, timed
// alone, one after the other (the 500 files read, their 500 signatures verified, the 500,000
// players sorted, the table written into the 500 outboxes, and one flush of the file system).
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "league/document.h"
#include "league/exchange.h"
#include "league/settings.h"
#include "league/signing.h"
#include "league/state.h"

// The flushes of the disk, of this program and of the league's library linked into it:
// passed on to the kernel unless a benchmark turns them off.
namespace {
bool flushes_off = false;
}

extern "C" int fsync(int fd) {
    return flushes_off ? 0 : int(::syscall(SYS_fsync, fd));
}
extern "C" int fdatasync(int fd) {
    return flushes_off ? 0 : int(::syscall(SYS_fdatasync, fd));
}
extern "C" int syncfs(int fd) noexcept {
    return flushes_off ? 0 : int(::syscall(SYS_syncfs, fd));
}
extern "C" int sync_file_range(int fd, off64_t offset, off64_t count, unsigned int flags) {
    return flushes_off ? 0 : int(::syscall(SYS_sync_file_range, fd, offset, count, flags));
}

namespace {

using namespace league;

void put(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
    std::fclose(f);
}

struct LargeLeague {
    std::string root, casino, inbox;
    std::vector<KeyPair> keys;
    std::vector<LeagueDocument> snapshots;

    LargeLeague(int boards, int players) {
        char pattern[] = "/tmp/mira-league-bench-XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        root = pattern;
        casino = root + "/hub";
        inbox = root + "/inbound";
        ::mkdir(casino.c_str(), 0755);
        ::mkdir(inbox.c_str(), 0755);
        ::mkdir(league_path(casino, "").c_str(), 0755);
        put(casino + "/MIRABET.CFG", "Hub BBS\r\n");
        put(casino + "/CSPLAYER.DAT", "");
        if (!signing_start()) std::abort();
        Settings s;
        s.league = 7;
        s.board = "hub";
        s.hub = true;
        s.inbox = inbox;
        KeyPair own = make_key_pair();
        s.publicKey = own.publicKey;
        for (int b = 0; b < boards; ++b) {
            keys.push_back(make_key_pair());
            std::string id = "m" + std::to_string(b);
            std::string outbox = root + "/out-" + id;
            ::mkdir(outbox.c_str(), 0755);
            s.peers.push_back({id, keys.back().publicKey, outbox});
            LeagueDocument d;
            d.kind = DocumentKind::kSnapshot;
            d.league = 7;
            d.board = id;
            d.bbsName = "BBS numero " + std::to_string(b);
            for (int p = 0; p < players; ++p)
                d.players.push_back({"Joueur " + std::to_string(b) + "-" + std::to_string(p),
                                     int32_t((b * 7919 + p * 104729) % 1000000), "Dec 22 2026"});
            snapshots.push_back(std::move(d));
        }
        if (!save_settings(casino, s).ok() || !save_secret_key(casino, own.secretKey).ok())
            std::abort();
    }
    ~LargeLeague() { std::system(("rm -rf '" + root + "'").c_str()); }

    // Every member's next snapshot, signed, in the inbox.
    void deliver(uint64_t sequence) {
        for (size_t b = 0; b < snapshots.size(); ++b) {
            snapshots[b].sequence = sequence;
            std::string head = envelope_head(document_json(snapshots[b]));
            put(inbox + "/l7-" + snapshots[b].board + "-" + std::to_string(sequence) + ".mls",
                head + sign(head, keys[b].secretKey));
        }
    }
};

std::string read_all(const std::string& path) {
    std::string bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) std::abort();
    char buffer[1 << 16];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
}

void merge(benchmark::State& state, bool durable) {
    LargeLeague league(int(state.range(0)), int(state.range(1)));
    uint64_t sequence = 0;
    int quiet = ::open("/dev/null", O_WRONLY);
    int saved = ::dup(1);
    for (auto _ : state) {
        state.PauseTiming();
        league.deliver(++sequence);
        std::fflush(stdout);
        ::dup2(quiet, 1);  // the run's own report of each file
        flushes_off = !durable;
        state.ResumeTiming();
        platform::Result<void> ran = run_exchange(league.casino);
        state.PauseTiming();
        flushes_off = false;
        std::fflush(stdout);
        ::dup2(saved, 1);
        if (!ran) state.SkipWithError(ran.failure().text().c_str());
        state.ResumeTiming();
    }
    ::close(quiet);
    ::close(saved);
    state.counters["players"] = double(state.range(0) * state.range(1));
}

void BM_CoordinatorMergesLargeLeague(benchmark::State& state) {
    merge(state, true);
}

void BM_CoordinatorMergesLargeLeagueWithoutFlushes(benchmark::State& state) {
    merge(state, false);
}

struct Record {
    int32_t money;
    uint32_t board, index;
};

// The floor: the parts of the merge that no way of doing it can leave out, without parsing
// (the players are taken as they were made) and with one flush for everything written.
void BM_MergeFloor(benchmark::State& state) {
    LargeLeague league(int(state.range(0)), int(state.range(1)));
    std::vector<std::string> outboxes;
    for (const LeagueDocument& d : league.snapshots)
        outboxes.push_back(league.root + "/out-" + d.board);
    std::string table(4000, 't');  // about the length of the table the merge writes
    uint64_t sequence = 0;
    for (auto _ : state) {
        state.PauseTiming();
        league.deliver(++sequence);
        state.ResumeTiming();
        // 1. The inbox read and every signature verified.
        size_t verified = 0;
        for (size_t b = 0; b < league.snapshots.size(); ++b) {
            std::string bytes = read_all(league.inbox + "/l7-" + league.snapshots[b].board + "-" +
                                         std::to_string(sequence) + ".mls");
            std::string_view all(bytes);
            verified += verify(all.substr(0, all.size() - kSignatureSize),
                               all.substr(all.size() - kSignatureSize), league.keys[b].publicKey);
        }
        if (verified != league.snapshots.size()) state.SkipWithError("a signature failed");
        // 2. Every player sorted.
        std::vector<Record> all;
        for (uint32_t b = 0; b < league.snapshots.size(); ++b)
            for (uint32_t p = 0; p < league.snapshots[b].players.size(); ++p)
                all.push_back({league.snapshots[b].players[p].money, b, p});
        std::sort(all.begin(), all.end(), [](const Record& x, const Record& y) {
            if (x.money != y.money) return x.money > y.money;
            return x.board != y.board ? x.board < y.board : x.index < y.index;
        });
        benchmark::DoNotOptimize(all.data());
        // 3. The table into every outbox, then one flush of the file system.
        std::string name = "l7-hub-" + std::to_string(sequence) + ".mlt";
        for (const std::string& box : outboxes) put(box + "/" + name, table);
        int root = ::open(league.root.c_str(), O_RDONLY | O_DIRECTORY);
        ::syncfs(root);
        ::close(root);
        state.PauseTiming();
        for (size_t b = 0; b < league.snapshots.size(); ++b) {
            std::remove((league.inbox + "/l7-" + league.snapshots[b].board + "-" +
                         std::to_string(sequence) + ".mls")
                            .c_str());
            std::remove((outboxes[b] + "/" + name).c_str());
        }
        state.ResumeTiming();
    }
    state.counters["players"] = double(state.range(0) * state.range(1));
}

}  // namespace

BENCHMARK(BM_CoordinatorMergesLargeLeague)
    ->Args({500, 1000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(BM_CoordinatorMergesLargeLeagueWithoutFlushes)
    ->Args({500, 1000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(BM_MergeFloor)
    ->Args({500, 1000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
