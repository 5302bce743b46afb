// What one full game-menu screen costs on the caller's line: bytes and write calls (each
// flush of the line is one write call of the real backend when the socket takes it whole).
#include <benchmark/benchmark.h>

#include <cstring>

#include "casino/game_menu.h"
#include "casino/screen_style.h"
#include "data/player_record.h"
#include "support/fake_host.h"
#include "terminal/caller_info.h"

static void BM_FullMenuScreenOnTheLine(benchmark::State& state) {
    fake::ScopedFakeHost host;
    callerInfo.comPort = 1;
    callerInfo.sysopSnoop = '0';
    callerInfo.graphicsLevel = 2;
    callerInfo.timeEntered = 0;
    callerInfo.timeToLeave = 10 * 86400;
    currentPlayer.graphicsMode = int16_t(state.range(0));
    load_screen_style(int(state.range(0)));
    size_t bytes = 0;
    int flushes = 0;
    for (auto _ : state) {
        host->line_.sent.clear();
        host->line_.flushes = 0;
        host->type_line("*1\r", 10);  // redraw the whole screen, then leave
        game_menu();
        bytes = host->line_.sent.size();
        flushes = host->line_.flushes;
    }
    state.counters["bytes_per_screen"] = double(bytes);
    state.counters["line_writes_per_screen"] = double(flushes);
}
BENCHMARK(BM_FullMenuScreenOnTheLine)->Arg(0)->Arg(3);

BENCHMARK_MAIN();
