// miraleague: the casino's InterBBS league, run by the sysop or the BBS's events, never
// during a visit.
//   miraleague init <casino-dir> --league <1-65535> --board <id> --inbox <dir> [--hub]
//   miraleague peer <casino-dir> <id> <public-key> --outbox <dir>
//   miraleague run <casino-dir>
//   miraleague check <casino-dir>
//   miraleague season <casino-dir>          (the coordinator: opens a new season)
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "league/commands.h"
#include "league/exchange.h"
#include "league/league_user.h"
#include "league/signing.h"
#include "platform/failure.h"

namespace {

const char* const kUsage =
    "usage: miraleague init <casino-dir> --league <1-65535> --board <id> --inbox <dir> [--hub]\n"
    "       miraleague peer <casino-dir> <id> <public-key> --outbox <dir>\n"
    "       miraleague run <casino-dir>\n"
    "       miraleague check <casino-dir>\n"
    "       miraleague season <casino-dir>\n";

int usage(const std::string& why) {
    if (!why.empty()) std::fprintf(stderr, "miraleague: %s\n", why.c_str());
    std::fputs(kUsage, stderr);
    return 2;
}

int finish(int code, const std::string& error) {
    std::fflush(stdout);
    if (code != 0 && !error.empty()) std::fprintf(stderr, "miraleague: %s\n", error.c_str());
    return code;
}

int finish(const platform::Result<void>& done) {
    return done ? finish(0, "") : finish(1, done.failure().text());
}

}  // namespace

int main(int argc, char** argv) {
    // A league file is read whole (up to 16 MiB), by a few threads at once: such buffers are
    // mapped for each file and given back when it is judged, never kept in a thread's heap.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2) return usage("");
    const std::string command = args[0];
    platform::Result<std::string> casinoFolder = league::absolute_folder(args[1], false);
    if (!casinoFolder) return finish(1, "the casino directory: " + casinoFolder.failure().text());
    const std::string casino = casinoFolder.value();
    if (!league::signing_start()) return finish(1, "libsodium cannot start");

    // Every command but check writes the league's files: only the casino's owner runs them,
    // so that they stay that user's (a run as root or as the mailer's user would leave files
    // the league cannot use afterwards).
    if (command != "check") {
        std::string line;
        for (size_t i = 0; i < args.size(); ++i) line += (i ? " " : "") + (i == 1 ? casino : args[i]);
        std::string refusal = league::wrong_user_refusal(casino, line);
        if (!refusal.empty()) return finish(1, refusal);
    }
        auto option = [&](const char* name, std::string& value) {
        for (size_t i = 2; i + 1 < args.size(); ++i)
            if (args[i] == name) {
                value = args[i + 1];
                return true;
            }
        return false;
    };
    if (command == "init") {
        league::InitRequest request;
        request.casino = casino;
        if (!option("--league", request.league)) return usage("init needs --league");
        if (!option("--board", request.board)) return usage("init needs --board");
        if (!option("--inbox", request.inbox)) return usage("init needs --inbox");
        for (size_t i = 2; i < args.size(); ++i) request.hub = request.hub || args[i] == "--hub";
        return finish(league::init_board(request));
    }
    if (command == "peer") {
        std::string outbox;
        if (args.size() < 6 || !option("--outbox", outbox))
            return usage("peer needs an id, a key and --outbox");
        return finish(league::add_peer(casino, args[2], args[3], outbox));
    }
    if (args.size() != 2) return usage("too many arguments");
    if (command == "run") return finish(league::run_exchange(casino));
    if (command == "check") {
        platform::Result<bool> inOrder = league::check_board(casino);
        if (!inOrder) return finish(1, inOrder.failure().text());
        return finish(inOrder.value() ? 0 : 1, "");
    }
    if (command == "season") return finish(league::open_season(casino));
    return usage("unknown command " + command);
}
