// The league's failures from outside are platform::Failure values: no door error number, the
// path and the system's error already said in the words the league prints and logs.
#pragma once

#include <string>

#include "platform/failure.h"

namespace league {

// A failure whose text() is `words`, byte for byte.
platform::Failure league_failure(std::string words);

}  // namespace league
