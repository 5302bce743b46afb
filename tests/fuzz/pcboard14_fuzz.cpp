// PCBoard 14's PCBOARD.SYS (binary), read through read_bbs_info as at start-up; the input split at
// "\n#FILE#\n" gives the files in this order: PCBOARD.SYS.
#include "drop_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::read_drop_files("PCBOARD14", {"PCBOARD.SYS"}, data, size);
    return 0;
}
