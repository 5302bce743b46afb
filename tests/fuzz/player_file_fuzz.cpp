// The scans of CSPLAYER.DAT, whatever it holds (the input is the file): the top ten and the
// visitor's rank, the bulletin written from them, and the daily purge. The top ten holds
// counted players only, richest first; after the purge no record is marked damaged, and the
// file keeps its length. A fatal error of the data layer ends the input, not the run.
#include <cstring>
#include <string>

#include "casino/maintenance.h"
#include "casino/top_ten.h"
#include "data/casino_files.h"
#include "data/data_state.h"
#include "data/error_log.h"
#include "data/player_record.h"
#include "fuzz_support.h"
#include "support/installed_door.h"

namespace {}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::start();
    std::memcpy(visit_records().startDate, "Dec 22 2026", sizeof visit_records().startDate);
    fuzzing::write_file("MIRABET.CFG", "BBS\r\nMIRABET.DOC\r\nBULLET\r\nSYSOP\r\n\r\n");
    fuzzing::write_file("CSINFO.DAT", std::string("Dec 22 2026\0", 12));
    const std::string file(reinterpret_cast<const char*>(data), size);
    fuzzing::write_file("CSPLAYER.DAT", file);
    try {
        data::open_casino_files(casino_files(), visit_records(), "FUZ01");
        const int32_t finalMoney = 10000;
        const casino::TopTen top = casino::build_top_ten(casino_files(), finalMoney);
        FUZZ_CHECK(top.placed >= 0 && top.placed <= casino::kTopTen + 1);
        FUZZ_CHECK(top.placed <= top.total);
        FUZZ_CHECK(top.rank >= 1 && top.rank <= top.total + 1);
        for (int i = 0; i < top.placed; ++i) {
            FUZZ_CHECK(top.slots[i] >= 1 && size_t(top.slots[i]) * data::kPlayerRecordSize <= size);
            if (i > 0) FUZZ_CHECK(top.money[i - 1] >= top.money[i]);
        }
        casino::write_bulletin(casino_files(), "BULLET", top);
        casino::purge_players(casino_files(), visit_records());
        data::close_casino_files(casino_files(), visit_records(), false, "FUZ02");
    } catch (const data::DataFatalError&) {
        data::close_casino_files(casino_files(), visit_records(), false, "FUZ03");
        return 0;
    }

    const std::string after = fuzzing::read_file("CSPLAYER.DAT");
    FUZZ_CHECK(after.size() == file.size());
    for (size_t at = 0; at + data::kPlayerRecordSize <= after.size();
         at += data::kPlayerRecordSize) {
        const data::PlayerRecord r =
            data::decode_player(reinterpret_cast<const uint8_t*>(after.data() + at));
        FUZZ_CHECK(r.recordNumber >= 0);
    }
    return 0;
}
