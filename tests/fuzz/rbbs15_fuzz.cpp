// RBBS 15's MESSAGES (the node's record), USERS (the caller's record) and PASSWRDS (the minutes of
// each security level), read through read_bbs_info as at start-up; the input split at "\n#FILE#\n"
// gives the files in this order: MESSAGES, USERS, PASSWRDS.
#include "drop_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::read_drop_files("RBBS15", {"MESSAGES", "USERS", "PASSWRDS"}, data, size);
    return 0;
}
