// What one full game-menu screen costs on the caller's line: bytes and write calls (each
// flush of the line is one write call of the real backend when the socket takes it whole).
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "casino/door_state.h"
#include "casino/game_menu.h"
#include "data/data_state.h"
#include "data/player_record.h"
#include "games/games_state.h"
#include "platform/fd_line.h"
#include "support/fake_host.h"
#include "support/installed_door.h"
#include "terminal/caller_info.h"
#include "terminal/terminal_state.h"
#include "ui/screen_style.h"

static void BM_FullMenuScreenOnTheLine(benchmark::State& state) {
    casino::DoorState door;
    install_door_state(&door);
    fake::ScopedFakeHost host;
    terminal::terminal_state().callerInfo.comPort = 1;
    terminal::terminal_state().callerInfo.sysopSnoop = '0';
    terminal::terminal_state().callerInfo.graphicsLevel = 2;
    terminal::terminal_state().callerInfo.timeEntered = 0;
    terminal::terminal_state().callerInfo.timeToLeave = 10 * 86400;
    visit_records().currentPlayer.graphicsMode = int16_t(state.range(0));
    ui::load_screen_style(ui_state().screenStyle, int(state.range(0)));
    size_t bytes = 0;
    int flushes = 0;
    for (auto _ : state) {
        host->line_.sent.clear();
        host->line_.flushes = 0;
        host->type_line("*1\r", 10);  // redraw the whole screen, then leave
        casino::game_menu(door);
        bytes = host->line_.sent.size();
        flushes = host->line_.flushes;
    }
    state.counters["bytes_per_screen"] = double(bytes);
    state.counters["line_writes_per_screen"] = double(flushes);
}
BENCHMARK(BM_FullMenuScreenOnTheLine)->Arg(0)->Arg(3);

namespace {

// The fake machine with a real line: the program's side of a socket pair, spoken plainly,
// as raw telnet or in UTF-8.
class RealLineHost : public fake::FakeHost {
  public:
    std::unique_ptr<platform::FdLine> real;
    platform::Line* line(int) override { return real.get(); }
    void flush() override {
        FakeHost::flush();
        real->flush();
    }
    void wait_input(int comPort, int timeout_ms) override {
        real->flush();
        FakeHost::wait_input(comPort, timeout_ms);
    }
};

// Write system calls of this process so far.
long write_calls() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long value = 0;
    while (io >> key >> value) {
        if (key == "syscw:") return value;
    }
    return 0;
}

std::string drain(int fd) {
    std::string s;
    char buf[65536];
    ssize_t n;
    while ((n = recv(fd, buf, sizeof buf, MSG_DONTWAIT)) > 0) s.append(buf, size_t(n));
    return s;
}

}  // namespace

// Arg: 0 plain CP437, 1 raw telnet, 2 UTF-8; graphics mode 3.
static void BM_FullMenuScreenOnARealLine(benchmark::State& state) {
    casino::DoorState door;
    install_door_state(&door);
    int sv[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, sv) != 0) {
        state.SkipWithError("socketpair");
        return;
    }
    RealLineHost host;
    platform::FdLineOptions o;
    o.inFd = o.outFd = sv[1];
    o.telnet = state.range(0) == 1;
    o.utf8 = state.range(0) == 2;
    host.real = std::make_unique<platform::FdLine>(o);
    platform::set_host(&host);
    fake::reset_terminal_state();
    terminal::terminal_state().callerInfo.comPort = 1;
    terminal::terminal_state().callerInfo.sysopSnoop = '0';
    terminal::terminal_state().callerInfo.graphicsLevel = 2;
    terminal::terminal_state().callerInfo.timeEntered = 0;
    terminal::terminal_state().callerInfo.timeToLeave = 10 * 86400;
    visit_records().currentPlayer.graphicsMode = 3;
    ui::load_screen_style(ui_state().screenStyle, 3);
    host.real->flush();
    drain(sv[0]);
    size_t bytes = 0;
    long writes = 0;
    for (auto _ : state) {
        if (write(sv[0], "*1\r", 3) != 3) std::abort();
        const long before = write_calls();
        casino::game_menu(door);
        host.real->flush();  // what the menu left queued goes out when the door waits next
        writes = write_calls() - before;
        bytes = drain(sv[0]).size();
    }
    state.counters["bytes_per_screen"] = double(bytes);
    state.counters["line_writes_per_screen"] = double(writes);
    host.real.reset();
    platform::set_host(nullptr);
    fake::reset_terminal_state();
    close(sv[0]);
    close(sv[1]);
}
BENCHMARK(BM_FullMenuScreenOnARealLine)->Arg(0)->Arg(1)->Arg(2);

BENCHMARK_MAIN();
