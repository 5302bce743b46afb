// The end of the program in a unit test: the exit routines throw platform::ProgramExit,
// which the two programs' main catch. The test catches it here and looks at the code.
#pragma once

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "platform/host.h"

namespace fake {

// The exit code `body` ends the program with; -1 (and a failure) when it returns.
template <typename Body>
int exit_code_of(Body&& body) {
    try {
        body();
    } catch (const platform::ProgramExit& end) {
        return end.code;
    }
    ADD_FAILURE() << "the program did not end";
    return -1;
}

// True when `text` holds a match of the POSIX extended regular expression `pattern` (as the
// death tests matched what a child wrote at its exit).
inline bool shows(const std::string& text, const char* pattern) {
    return std::regex_search(text, std::regex(pattern, std::regex::extended));
}

}  // namespace fake
