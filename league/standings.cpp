/*
 * Picks the richest players by sorting small records of indices, and touches the players
 * themselves only once the winners are known. board_best thins one board's list and league_top
 * merges the lists of several boards. Both break ties by position in the list, so board_best has
 * to hand its players on in file order.
 */
#include "league/standings.h"

#include <algorithm>
#include <cstdint>

namespace league {

namespace {

struct Candidate {
    int32_t money;
    uint32_t board;  // index in the boards sorted by id
    uint32_t index;  // position in the board's list
};

std::string lower(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

}  // namespace

std::vector<LeaguePlayer> board_best(std::vector<LeaguePlayer>&& players, size_t count) {
    // Nothing to drop; this also keeps begin() + count below within the range.
    if (players.size() <= count) return std::move(players);
    std::vector<uint32_t> order(players.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    // Richest first, and of equal money the earlier in the file: league_top's own order.
    std::partial_sort(order.begin(), order.begin() + long(count), order.end(),
                      [&](uint32_t a, uint32_t b) {
                          if (players[a].money != players[b].money)
                              return players[a].money > players[b].money;
                          return a < b;
                      });
    order.resize(count);
    // Back from money order to file order: with money 5, 3, 9 and a count of 2, the order 2, 0
    // becomes 0, 2.
    std::sort(order.begin(), order.end());
    std::vector<LeaguePlayer> best;
    best.reserve(count);
    for (uint32_t i : order) best.push_back(std::move(players[i]));
    return best;
}

std::vector<TableEntry> league_top(const std::vector<const BoardData*>& boards, size_t count) {
    std::vector<const BoardData*> sorted = boards;
    // Sorts a copy of the pointers, so the caller's vector keeps its order; ids equal but for case
    // stay in the order given.
    std::stable_sort(sorted.begin(), sorted.end(), [](const BoardData* a, const BoardData* b) {
        return lower(a->board) < lower(b->board);
    });
    std::vector<Candidate> all;
    size_t total = 0;
    for (const BoardData* b : sorted) total += b->players.size();
    all.reserve(total);
    for (uint32_t bi = 0; bi < sorted.size(); ++bi)
        for (uint32_t pi = 0; pi < sorted[bi]->players.size(); ++pi)
            all.push_back({sorted[bi]->players[pi].money, bi, pi});
    // No two candidates share both board and index, so none compare equal and partial_sort, which
    // is not stable, still gives one fixed result.
    auto better = [](const Candidate& a, const Candidate& b) {
        if (a.money != b.money) return a.money > b.money;
        if (a.board != b.board) return a.board < b.board;
        return a.index < b.index;
    };
    size_t n = std::min(count, all.size());
    std::partial_sort(all.begin(), all.begin() + long(n), all.end(), better);
    std::vector<TableEntry> top;
    for (size_t i = 0; i < n; ++i) {
        const BoardData* b = sorted[all[i].board];
        top.push_back({b->players[all[i].index], b->board, b->bbsName});
    }
    return top;
}

}  // namespace league
