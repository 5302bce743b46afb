#include "terminal/event_token.h"

#include <cstring>
#include <initializer_list>

namespace terminal {

const char* const kTokenNoCarrier = "~NO_CARRIER";
const char* const kTokenNotActive = "~NOT_ACTIVE";
const char* const kTokenTimeWarning = "~TIME_WARNING";
const char* const kTokenTimeout = "~TIMEOUT";

bool is_line_event_token(const char* line) {
    for (const char* token : {kTokenNoCarrier, kTokenNotActive, kTokenTimeWarning, kTokenTimeout}) {
        if (std::strcmp(line, token) == 0) return true;
    }
    return false;
}

}  // namespace terminal
