// QuickBBS's DORINFO1.DEF, read through read_bbs_info as at start-up; the input split at
// "\n#FILE#\n" gives the files in this order: DORINFO1.DEF.
#include "drop_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::read_drop_files("QBBS", {"DORINFO1.DEF"}, data, size);
    return 0;
}
