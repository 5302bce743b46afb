#include "drop_harness.h"

#include <filesystem>
#include <string>
#include <vector>

#include "bbs/bbs_info.h"
#include "bbs/monitor.h"
#include "fuzz_support.h"
#include "terminal/caller_info.h"
#include "terminal/input.h"

namespace fuzzing {

void check_caller_fields() {
    check_terminated(callerInfo.bbsDirectory, sizeof callerInfo.bbsDirectory, "bbsDirectory");
    check_terminated(callerInfo.callerName, sizeof callerInfo.callerName, "callerName");
    check_terminated(namesDirectory, sizeof namesDirectory, "namesDirectory");
}

void take_a_key() {
    // A caller at the BBS's own keyboard (comPort 0) types on the local one.
    if (callerInfo.comPort == 0) {
        host().type_local("x", 10);
    } else {
        host().type_line("x", 10);
    }
    const int key = get_key();
    check(key == 'x' || (key >= -4 && key <= -1), "get_key gives the key or a line event");
    const int16_t left = check_time_left();
    check(left >= -2 && left <= 0, "check_time_left gives 0, -1 or -2");
}

void read_drop_files(const char* bbsType, std::initializer_list<const char*> files,
                     const uint8_t* data, size_t size) {
    start();
    monitorPresent = 0;
    namesRecord = -1;
    namesDirectory[0] = '\0';
    monitorTimeEnd = 0;
    static bool made = false;
    if (!made) {
        std::filesystem::create_directory("BBS");
        write_file("BBS/NODES.BBS", "COM1\r\nCOM2\r\n");
        made = true;
    }
    const std::vector<std::string> parts = split_files(data, size, files.size());
    size_t i = 0;
    for (const char* name : files) write_file(std::string("BBS/") + name, parts[i++]);

    const int16_t result = read_bbs_info(1, "BBS", bbsType);
    check_caller_fields();
    if (result != 0) return;
    check_padded(callerInfo.callerName, 31, "callerName after a successful read");
    take_a_key();
}

}  // namespace fuzzing
