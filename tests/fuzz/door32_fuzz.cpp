// DOOR32.SYS of the 32-bit BBS packages: its lines taken on their own (the caller's time
// at most a day ahead, the level within 0-32767, ANSI or plain text), then the file read
// through read_bbs_info as at start-up.
#include <string>

#include "bbs/door32.h"
#include "drop_harness.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bbs::DropLines lines(bbs::kDoor32Lines, bbs::kDropLineChars);
    lines.add_all(std::string(reinterpret_cast<const char*>(data), size));
    terminal::CallerInfo info;
    platform::LineOffer offer;
    const int32_t now = 12 * 3600;
    if (bbs::take_door32(lines, now, info, offer)) {
        fuzzing::check_padded(info.callerName, 31, "callerName");
        FUZZ_CHECK(info.timeToLeave >= now &&
                   info.timeToLeave <= now + bbs::kDoor32MaxMinutes * 60);
        FUZZ_CHECK(info.securityLevel >= 0);
        FUZZ_CHECK(info.graphicsLevel == 0 || info.graphicsLevel == 2);
        FUZZ_CHECK(offer.commType >= 0 && offer.commType <= 2);
    }
    fuzzing::read_drop_files("DOOR32", {"DOOR32.SYS"}, data, size);
    return 0;
}
