// The caller on the line: who, how long, how the terminal is set, the sysop's switches.
#pragma once

#include <cstdint>

namespace terminal {

struct CallerInfo {
    int16_t nodeNumber = 0;
    int16_t comPort = 0;         // 0 = local mode; n = COMn
    char bbsDirectory[81] = {};  // ends in a backslash, or empty
    char callerName[32] = {};    // 31 characters padded with blanks
    int16_t securityLevel = 0;
    int16_t graphicsLevel = 0;  // 2 = ANSI sequences are sent; else plain text
    int16_t lineFeedNulls = 0;  // NUL bytes after each line feed on the line
    int16_t upperCaseOnly = 0;  // 1 = letters go out in upper case
    int32_t timeEntered = 0;    // seconds since midnight
    int32_t timeLoggedOn = 0;   // seconds since midnight, start of the allowed time
    int32_t timeToLeave = 0;    // seconds since midnight; may pass 86400
    char sysopAvailable = 0;    // '1' = the sysop can be paged (F6)
    char sysopAnnoy = 0;        // '1' = paging allowed (F4)
    char sysopSnoop = 0;        // '1' = the local screen shows the caller's output (F9)
};

}  // namespace terminal
