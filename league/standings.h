// The league's top ten, merged from the boards' players. Ties in money are ordered by board
// id, then by the order of the board's own player file: never by any board's clock.
#pragma once

#include <string>
#include <vector>

#include "league/document.h"

namespace league {

struct BoardData {
    std::string board;
    std::string bbsName;
    std::vector<LeaguePlayer> players;
};

constexpr size_t kTopCount = 10;

std::vector<TableEntry> league_top(const std::vector<const BoardData*>& boards,
                                   size_t count = kTopCount);

}  // namespace league
