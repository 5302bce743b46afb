// Spitfire's SFDOORS.DAT (SFMAIN, SFMESS and SFFILE share its reader), read through read_bbs_info
// as at start-up; the input split at "\n#FILE#\n" gives the files in this order: SFDOORS.DAT.
#include "drop_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::read_drop_files("SPITFIRE", {"SFDOORS.DAT"}, data, size);
    return 0;
}
