// A board's own league files as a sysop's editor or a full disk may leave them (the input is
// miraleague/settings.json, then "\n#FILE#\n", then miraleague/state.json): each loads, or
// is refused with the path to fix; loaded settings keep their bounds and write back to the
// same settings.
#include <sys/stat.h>

#include <string>

#include "fuzz_support.h"
#include "league/document.h"
#include "league/settings.h"
#include "league/state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace league;
    fuzzing::start();
    std::vector<std::string> files = fuzzing::split_files(data, size, 2);
    ::mkdir(kLeagueFolder, 0755);
    fuzzing::write_file(std::string(kLeagueFolder) + "/settings.json", files[0]);
    fuzzing::write_file(std::string(kLeagueFolder) + "/state.json", files[1]);

    platform::Result<Settings> loaded = load_settings(".");
    if (loaded) {
        const Settings& settings = loaded.value();
        FUZZ_CHECK(settings.league >= 1 && settings.league <= 65535);
        FUZZ_CHECK(valid_board_id(settings.board));
        FUZZ_CHECK(settings.quietDays >= 1 && settings.dropDays >= settings.quietDays);
        for (const Peer& p : settings.peers) FUZZ_CHECK(valid_board_id(p.board));
        FUZZ_CHECK(save_settings(".", settings).ok());
        platform::Result<Settings> again = load_settings(".");
        FUZZ_CHECK(again.ok());
        FUZZ_CHECK(again.value().board == settings.board &&
                   again.value().peers.size() == settings.peers.size());
    } else {
        FUZZ_CHECK(loaded.failure().text().find("settings.json") != std::string::npos);
    }
    platform::Result<State> state = load_state(".");
    if (!state) FUZZ_CHECK(state.failure().text().find("state.json") != std::string::npos);
    return 0;
}
