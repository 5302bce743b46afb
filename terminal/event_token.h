// The texts line input stores in place of a typed line when a line event ends the wait.
#pragma once

namespace terminal {

extern const char* const kTokenNoCarrier;    // "~NO_CARRIER"
extern const char* const kTokenNotActive;    // "~NOT_ACTIVE"
extern const char* const kTokenTimeWarning;  // "~TIME_WARNING"
extern const char* const kTokenTimeout;      // "~TIMEOUT"

// True when `line` is exactly one of the four tokens.
bool is_line_event_token(const char* line);

}  // namespace terminal
