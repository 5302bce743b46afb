// The ten richest players and the bulletin the BBS shows them in.
#pragma once

#include <cstdint>
#include <string>

namespace data {
struct CasinoFiles;
}  // namespace data

namespace casino {

constexpr int kTopTen = 10;

struct TopTen {
    int32_t money[kTopTen + 1] = {};
    int16_t slots[kTopTen + 1] = {};
    int16_t placed = 0;  // entries in use, best first once built
    int16_t rank = 1;    // 1 + counted players with more money than the final money
    int16_t total = 0;   // counted players
};

// Sorts the first `count` entries by money, most first (a stable exchange sort; `slots`
// follow their money).
void sort_top_ten(int32_t* money, int16_t* slots, int count);

// One pass over the open player file ("CAS03"): the counted players (a slot in use, not
// broke), the rank of `finalMoney` among them and the ten with the most money. The records
// pass through currentPlayer.
TopTen build_top_ten(data::CasinoFiles& files, int32_t finalMoney);

// The bulletin's bytes (text, CR LF) with the entries of `top`, each record read again
// ("CAS04"); an entry whose record cannot be read is left out. `date` is line 6's date and
// time, taken now when null.
std::string bulletin_bytes(data::CasinoFiles& files, const TopTen& top, const char* date = nullptr);

// Replaces the bulletin file `path` with bulletin_bytes(top) whole: a BBS showing it at that
// moment shows the old bulletin or the new one. A file that cannot be written is skipped.
// The ANSI and HTML top ten beside it follow, with the same date (data/top_ten_pages.h).
void write_bulletin(data::CasinoFiles& files, const char* path, const TopTen& top);

// "Www Mmm dd hh:mm:ss yyyy" of the host clock's present moment, 24 characters.
void bulletin_date(char out[25]);

}  // namespace casino
