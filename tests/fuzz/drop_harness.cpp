/*
 * Turns one fuzz input into a BBS directory on disk, has the door read it as node 1, and checks
 * what the read left in the door's state. Everything runs on the state and fake machine that
 * start() resets for each input. The key wait runs only after a successful read, since it uses the
 * port and times just read.
 */
#include "drop_harness.h"

#include <filesystem>
#include <string>
#include <vector>

#include "bbs/bbs_directory.h"
#include "bbs/bbs_info.h"
#include "bbs/bbs_state.h"
#include "bbs/monitor.h"
#include "fuzz_support.h"
#include "terminal/caller_info.h"
#include "terminal/input.h"
#include "terminal/terminal_state.h"

namespace fuzzing {

void check_caller_fields() {
    check_terminated(terminal::terminal_state().callerInfo.bbsDirectory,
                     sizeof terminal::terminal_state().callerInfo.bbsDirectory, "bbsDirectory");
    check_terminated(terminal::terminal_state().callerInfo.callerName,
                     sizeof terminal::terminal_state().callerInfo.callerName, "callerName");
    check_terminated(door().supervisor.namesDirectory, sizeof door().supervisor.namesDirectory,
                     "namesDirectory");
}

void take_a_key() {
    // A caller at the BBS's own keyboard (comPort 0) types on the local one.
    if (terminal::terminal_state().callerInfo.comPort == 0) {
        host().type_local("x", 10);
    } else {
        host().type_line("x", 10);
    }
    const int key = terminal::get_key();
    check(key == 'x' || (key >= -4 && key <= -1), "get_key gives the key or a line event");
    const int16_t left = terminal::check_time_left();
    check(left >= -2 && left <= 0, "check_time_left gives 0, -1 or -2");
}

void read_drop_files(const char* bbsType, std::initializer_list<const char*> files,
                     const uint8_t* data, size_t size) {
    // Must precede the assignments below, because its reset would overwrite them, and the relative
    // paths need its private directory.
    start();
    door().supervisor.monitorPresent = 0;
    door().supervisor.namesRecord = -1;
    door().supervisor.namesDirectory[0] = '\0';
    door().supervisor.monitorTimeEnd = 0;
    // The directory outlives each input, so NODES.BBS is written once.
    static bool made = false;
    if (!made) {
        std::filesystem::create_directory("BBS");
        write_file("BBS/NODES.BBS", "COM1\r\nCOM2\r\n");
        made = true;
    }
    // Exactly one part per name, so parts[i++] stays in range; two names without a separator give
    // the whole input, then an empty file, replacing the previous input's.
    const std::vector<std::string> parts = split_files(data, size, files.size());
    size_t i = 0;
    for (const char* name : files) write_file(std::string("BBS/") + name, parts[i++]);

    const platform::Result<void> result = bbs::read_bbs_info(
        door().terminal.callerInfo, door().supervisor, 1, bbs::BbsDirectory("BBS"), bbsType);
    // Before the result test, so failed reads are checked too.
    check_caller_fields();
    if (!result) return;
    check_padded(terminal::terminal_state().callerInfo.callerName, 31,
                 "callerName after a successful read");
    take_a_key();
}

}  // namespace fuzzing
