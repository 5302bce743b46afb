/*
 * Moves the given words into the failure's detail, without copying them.
 */
#include "league/league_failure.h"

#include <utility>

namespace league {

platform::Failure league_failure(std::string words) {
    platform::Failure failure;
    failure.detail = std::move(words);
    return failure;
}

}  // namespace league
