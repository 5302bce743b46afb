// CSINFO.DAT, the date of the last daily maintenance (the input is the file): read at the
// opening of the casino files, it ends within its 12 bytes and counts as a day number in
// range; locked, read again and written back, the file holds those 12 bytes. A file too
// short is a fatal error of the data layer, which ends the input, not the run.
#include <cstring>
#include <string>

#include "data/casino_files.h"
#include "data/data_state.h"
#include "fuzz_support.h"
#include "support/installed_door.h"
#include "terminal/time_routines.h"

namespace {}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::start();
    fuzzing::write_file("MIRABET.CFG", "BBS\r\nMIRABET.DOC\r\nBULLET\r\nSYSOP\r\n\r\n");
    fuzzing::write_file("CSPLAYER.DAT", "");
    fuzzing::write_file("CSINFO.DAT", std::string(reinterpret_cast<const char*>(data), size));
    try {
        data::open_casino_files(casino_files(), visit_records(), "FUZ01");
        const char* stamp = casino_files().casinoInfo.lastMaintenanceDate;
        fuzzing::check_terminated(stamp, sizeof casino_files().casinoInfo.lastMaintenanceDate,
                                  "lastMaintenanceDate");
        const int32_t days = terminal::date_to_days(stamp);
        FUZZ_CHECK(days >= 0 && days <= 334 + 99 + 9999 * 365);
        data::lock_casino_info(casino_files(), visit_records(), "FUZ02");
        data::write_casino_info(casino_files(), visit_records(), "FUZ03");
        data::close_casino_files(casino_files(), visit_records(), false, "FUZ04");
    } catch (const data::DataFatalError&) {
        data::close_casino_files(casino_files(), visit_records(), false, "FUZ05");
        FUZZ_CHECK(size < size_t(data::kCasinoInfoSize));
        return 0;
    }
    const std::string after = fuzzing::read_file("CSINFO.DAT");
    FUZZ_CHECK(after.size() == (size < 12 ? 12 : size));
    FUZZ_CHECK(std::memcmp(after.data(), casino_files().casinoInfo.lastMaintenanceDate, 12) == 0);
    return 0;
}
