// The coordinator's exchange with a large league: 500 members of 1,000 players each, every
// member's new snapshot in the inbox. One iteration is one `miraleague run` of the
// coordinator: judging and verifying the 500 files, keeping them, merging the 500,000
// players into the top ten, and writing the signed table into the 500 outboxes with the
// bulletins. The files are put in place outside the timing.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "league/document.h"
#include "league/exchange.h"
#include "league/settings.h"
#include "league/signing.h"
#include "league/state.h"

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
        std::string error;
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
        if (!save_settings(casino, s, error) || !save_secret_key(casino, own.secretKey, error))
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

void BM_CoordinatorMergesLargeLeague(benchmark::State& state) {
    LargeLeague league(int(state.range(0)), int(state.range(1)));
    uint64_t sequence = 0;
    int quiet = ::open("/dev/null", O_WRONLY);
    int saved = ::dup(1);
    for (auto _ : state) {
        state.PauseTiming();
        league.deliver(++sequence);
        std::fflush(stdout);
        ::dup2(quiet, 1);  // the run's own report of each file
        state.ResumeTiming();
        std::string error;
        int code = run_exchange(league.casino, error);
        state.PauseTiming();
        std::fflush(stdout);
        ::dup2(saved, 1);
        if (code != 0) state.SkipWithError(error.c_str());
        state.ResumeTiming();
    }
    ::close(quiet);
    ::close(saved);
    state.counters["players"] = double(state.range(0) * state.range(1));
}

}  // namespace

BENCHMARK(BM_CoordinatorMergesLargeLeague)
    ->Args({500, 1000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
