// RBBS's MESSAGES (the sysop's switches) and DORINFO1.DEF, read through read_bbs_info as at
// start-up; the input split at "\n#FILE#\n" gives the files in this order: MESSAGES, DORINFO1.DEF.
#include "drop_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::read_drop_files("RBBS", {"MESSAGES", "DORINFO1.DEF"}, data, size);
    return 0;
}
