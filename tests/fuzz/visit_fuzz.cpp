// A whole visit on the fake machine, as the door runs it for a caller handed over by a GAP
// BBS: start-up (the player file scanned for the caller, login or registration, the
// play-time table's refusals), the game menu, the games and the sysop's editor, and the end
// of the visit, with the caller's keys scripted. The input, cut at "\n#FILE#\n", is the
// caller's keys (a byte 0xFF is a pause), CSPLAYER.DAT, CASINO.TIM (none when empty) and
// DOOR.SYS's name line. Whatever it holds, the run ends through the program's own end, and
// the player file still holds whole records where it held them.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "casino/start_visit.h"
#include "casino/visit_run.h"
#include "data/casino_files.h"
#include "data/player_record.h"
#include "drop_harness.h"
#include "fuzz_support.h"
#include "platform/host.h"
#include "support/installed_door.h"

namespace {

std::string door_sys(const std::string& name) {
    std::string out;
    for (int n = 1; n <= 52; ++n) {
        std::string line = "line " + std::to_string(n);
        if (n == 1) line = "COM1:";
        if (n == 10) line = name;
        if (n == 15) line = "110";
        if (n == 18) line = "1800";
        if (n == 19) line = "30";
        if (n == 20) line = "GR";
        out += line + "\r\n";
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fake::FakeHost& host = fuzzing::start();
    const std::vector<std::string> parts = fuzzing::split_files(data, size, 4);
    static bool made = false;
    if (!made) {
        std::filesystem::create_directory("BBS");
        fuzzing::write_file("BBS/NODES.BBS", "COM1\r\n");
        made = true;
    }
    fuzzing::write_file("MIRABET.CFG", "La Boite\r\nMIRABET.DOC\r\nBULLET\r\nSYSOP\r\ndemo\r\n");
    fuzzing::write_file("CSINFO.DAT", std::string("Dec 22 2026\0", 12));
    fuzzing::write_file("CSPLAYER.DAT", parts[1]);
    if (parts[2].empty()) {
        fuzzing::remove_file("CASINO.TIM");
    } else {
        fuzzing::write_file("CASINO.TIM", parts[2]);
    }
    const std::string name = parts[3].empty() ? std::string("Jean Tremblay") : parts[3];
    fuzzing::write_file("BBS/DOOR.SYS", door_sys(name.substr(0, name.find_first_of("\r\n"))));
    // The caller's keys, 30 ms apart; a byte 0xFF is a pause of 3 seconds instead (the
    // title screen and the messages take their time).
    int gap = 30;
    for (char c : parts[0]) {
        if (uint8_t(c) == 0xFF) {
            gap += 3000;
            continue;
        }
        host.type_line(std::string(1, c), gap);
        gap = 30;
    }

    char program[] = "mirabet", node[] = "1", directory[] = "BBS", type[] = "GAP";
    char* argv[] = {program, node, directory, type, nullptr};
    // As the program's entry runs a visit: every way out ends the program.
    bool ended = false;
    try {
        casino::run_visit(fuzzing::door(), 4, argv, casino::visit_bbs_directory(4, argv));
    } catch (const platform::ProgramExit& end) {
        FUZZ_CHECK(end.code == 0 || end.code == 1);
        ended = true;
    }
    FUZZ_CHECK(ended);
    // MIRA_FUZZ_SHOW=1 shows what the caller saw (to write seeds that go further).
    if (std::getenv("MIRA_FUZZ_SHOW"))
        std::fwrite(host.line_.sent.data(), 1, host.line_.sent.size(), stderr);
    data::close_casino_files(casino_files(), visit_records(), false, "FUZ09");

    const std::string after = fuzzing::read_file("CSPLAYER.DAT");
    FUZZ_CHECK(after.size() >= parts[1].size() - parts[1].size() % data::kPlayerRecordSize);
    return 0;
}
