// NODES.BBS: the COM port of a node's line. The first two input bytes are the node (a
// signed 16-bit number), the rest the file. Whatever the file, the result is one of the
// documented codes, and a port is set only when the line names one.
#include <filesystem>
#include <string>

#include "bbs/bbs_directory.h"
#include "bbs/bbs_info.h"
#include "drop_harness.h"
#include "fuzz_support.h"
#include "terminal/caller_info.h"
#include "terminal/terminal_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::start();
    const int node = fuzzing::take_le16(data, size);
    std::filesystem::create_directory("BBS");
    fuzzing::write_file("BBS/NODES.BBS", std::string(reinterpret_cast<const char*>(data), size));
    const platform::Result<bool> result = bbs::lookup_node_port(fuzzing::door().terminal.callerInfo,
                                                                node, bbs::BbsDirectory("BBS\\"));
    // The file is there: it names the node's port, or has no line for it (202), or the line
    // names no port (203).
    FUZZ_CHECK(result ? result.value()
                      : result.failure().number == 202 || result.failure().number == 203);
    FUZZ_CHECK(terminal::terminal_state().callerInfo.sysopSnoop == '1');
    if (result)
        FUZZ_CHECK(terminal::terminal_state().callerInfo.comPort >= 1 &&
                   terminal::terminal_state().callerInfo.comPort <= 9);
    fuzzing::check_caller_fields();
    return 0;
}
