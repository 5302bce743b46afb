// The outside supervisor's files through read_bbs_info with an empty BBS directory, as at
// start-up: TIMEOFF1.DOR and NAMES.DOR (written in the casino's directory and in MON/, the
// directory the seeds name on line 7), split at "\n#FILE#\n". The caller's fields end
// within their buffers; a name read is 31 characters padded with blanks.
#include <filesystem>
#include <string>
#include <vector>

#include "bbs/bbs_directory.h"
#include "bbs/bbs_info.h"
#include "bbs/bbs_state.h"
#include "bbs/monitor.h"
#include "drop_harness.h"
#include "fuzz_support.h"
#include "terminal/caller_info.h"
#include "terminal/terminal_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::start();
    fuzzing::door().supervisor.monitorPresent = 0;
    fuzzing::door().supervisor.namesRecord = -1;
    fuzzing::door().supervisor.namesDirectory[0] = '\0';
    fuzzing::door().supervisor.monitorTimeEnd = 0;
    std::filesystem::create_directory("MON");
    fuzzing::write_file("NODES.BBS", "COM1\r\n");
    const std::vector<std::string> files = fuzzing::split_files(data, size, 2);
    fuzzing::write_file("TIMEOFF1.DOR", files[0]);
    fuzzing::write_file("NAMES.DOR", files[1]);
    fuzzing::write_file("MON/NAMES.DOR", files[1]);

    const platform::Result<void> result =
        bbs::read_bbs_info(fuzzing::door().terminal.callerInfo, fuzzing::door().supervisor, 1,
                           bbs::BbsDirectory(""), "");
    fuzzing::check_caller_fields();
    FUZZ_CHECK(result || result.failure().number == 232 || result.failure().number == 233);
    if (!result) return 0;
    FUZZ_CHECK(fuzzing::door().supervisor.monitorPresent == 1);
    fuzzing::check_padded(terminal::terminal_state().callerInfo.callerName, 31,
                          "callerName from NAMES.DOR");
    fuzzing::take_a_key();
    return 0;
}
