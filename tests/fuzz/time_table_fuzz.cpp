// CASINO.TIM, the play-time table: the 232 bytes decode and encode back byte for byte
// (its padding excepted), and the admission checks give one of their documented results
// and never lengthen the caller's time. The input's first four bytes are the caller's level
// and entry time, the rest the file; the ten bytes after the table's 232 are the player's
// counters of the day (seconds, visits, end of the last visit).
#include <cstring>
#include <string>

#include "casino/door_state.h"
#include "casino/time_control.h"
#include "data/daily_counters.h"
#include "data/data_state.h"
#include "data/time_table.h"
#include "fuzz_support.h"
#include "support/installed_door.h"
#include "terminal/caller_info.h"
#include "terminal/terminal_state.h"

using namespace data;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::start();
    terminal::terminal_state().callerInfo.comPort = 1;
    terminal::terminal_state().callerInfo.securityLevel = int16_t(fuzzing::take_le16(data, size));
    terminal::terminal_state().callerInfo.timeEntered =
        (fuzzing::take_le16(data, size) & 0xFFFF) * 2 % 86400;
    terminal::terminal_state().callerInfo.timeLoggedOn =
        terminal::terminal_state().callerInfo.timeEntered;
    terminal::terminal_state().callerInfo.timeToLeave =
        terminal::terminal_state().callerInfo.timeEntered + 3600;
    const int32_t before = terminal::terminal_state().callerInfo.timeToLeave;

    if (size >= size_t(kTimeTableSize)) {
        const TimeTable table = decode_time_table(data);
        uint8_t out[kTimeTableSize];
        encode_time_table(table, out);
        const TimeTable again = decode_time_table(out);
        uint8_t twice[kTimeTableSize];
        encode_time_table(again, twice);
        FUZZ_CHECK(std::memcmp(out, twice, sizeof out) == 0);
    }

    fuzzing::write_file("CASINO.TIM", std::string(reinterpret_cast<const char*>(data), size));
    const auto window = int16_t(casino::check_play_window(
        door_state().playTime, terminal::terminal_state().callerInfo, "CASINO.TIM"));
    FUZZ_CHECK(window >= -3 && window <= 1);
    FUZZ_CHECK(terminal::terminal_state().callerInfo.timeToLeave <= before);
    if (window == 1) {
        FUZZ_CHECK(door_state().playTime.timeClass >= 0 &&
                   door_state().playTime.timeClass < kTimeClasses);
        std::memcpy(visit_records().daily.dailyDate, "Dec 22 2026",
                    sizeof visit_records().daily.dailyDate);
        visit_records().daily.dailySeconds = 0;
        visit_records().daily.dailyVisits = 0;
        visit_records().daily.lastVisitEnd = 0;
        if (size >= size_t(kTimeTableSize) + 10) {
            const uint8_t* counters = data + kTimeTableSize;
            size_t left = size - kTimeTableSize;
            visit_records().daily.dailySeconds = fuzzing::take_le16(counters, left) * 65536 +
                                                 (fuzzing::take_le16(counters, left) & 0xFFFF);
            visit_records().daily.dailyVisits = int16_t(fuzzing::take_le16(counters, left));
            // As last_visit_end() gives it: 0 to 2 days.
            visit_records().daily.lastVisitEnd =
                (fuzzing::take_le16(counters, left) & 0xFFFF) * 3 % (2 * 86400 + 1);
        }
        const auto daily = int16_t(casino::check_daily_limits(
            door_state().playTime, terminal::terminal_state().callerInfo, visit_records().daily));
        FUZZ_CHECK(daily >= -3 && daily <= 0);
    }
    return 0;
}
