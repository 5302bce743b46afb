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

// A board's own best `count` players, in the order of its file: all that league_top can ever
// take from the board, so the league's top is the same from these as from all its players.
std::vector<LeaguePlayer> board_best(std::vector<LeaguePlayer>&& players,
                                     size_t count = kTopCount);

std::vector<TableEntry> league_top(const std::vector<const BoardData*>& boards,
                                   size_t count = kTopCount);

}  // namespace league
