// The 136-byte player record: any bytes decode, with the name, nickname and date ending
// within their fields, and encoding the decoded record gives the same bytes back, the bytes
// the record does not use included (but for the texts' last bytes, which become their NULs). The
// play-time field kept in its spare bytes reads within 0 to 2 days.
#include <cstring>

#include "data/daily_counters.h"
#include "data/player_record.h"
#include "data/time_table.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint8_t in[data::kPlayerRecordSize] = {};
    std::memcpy(in, data, size < sizeof in ? size : sizeof in);
    const data::PlayerRecord record = data::decode_player(in);
    uint8_t out[data::kPlayerRecordSize];
    data::encode_player(record, out);
    fuzzing::check_terminated(record.name, sizeof record.name, "name");
    fuzzing::check_terminated(record.nickname, sizeof record.nickname, "nickname");
    fuzzing::check_terminated(record.lastPlayDate, sizeof record.lastPlayDate, "lastPlayDate");
    uint8_t expected[data::kPlayerRecordSize];
    std::memcpy(expected, in, sizeof in);
    expected[2 + 31] = expected[34 + 31] = expected[66 + 11] = 0;  // the texts' last bytes
    FUZZ_CHECK(std::memcmp(expected, out, sizeof out) == 0);

    const int32_t end = data::last_visit_end(record);
    FUZZ_CHECK(end >= 0 && end <= 2 * 86400);
    data::PlayerRecord changed = record;
    data::set_last_visit_end(changed, end);
    FUZZ_CHECK(data::last_visit_end(changed) == end);
    return 0;
}
