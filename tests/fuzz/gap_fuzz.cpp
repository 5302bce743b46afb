// GAP's DOOR.SYS, as the packages that write its shape do, read through read_bbs_info as at
// start-up; the input split at "\n#FILE#\n" gives the files in this order: DOOR.SYS.
#include "drop_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::read_drop_files("GAP", {"DOOR.SYS"}, data, size);
    return 0;
}
