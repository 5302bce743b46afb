// The play-time table's bytes and the spare bytes of the player record.
#include "data/time_table.h"

#include <cstring>

#include "platform/little_endian.h"

namespace data {

namespace {

// Eight 2-byte minute counts, then the 4-byte end of the window: 16 + 4.
constexpr int kRowSize = 20;
// The two spare values take 8 bytes and the four class arrays 16 each, which ends at 72. Bytes 72
// to 75 belong to no field.
constexpr int kRowsOffset = 76;
// Two days in seconds, 172800.
constexpr int32_t kLastVisitEndLimit = 2 * 86400;

using platform::le_get16;
using platform::le_get32;
using platform::le_put16;
using platform::le_put32;

}  // namespace

TimeTable decode_time_table(const uint8_t in[kTimeTableSize]) {
    TimeTable t;
    t.spareWindowStart = le_get32(in);
    t.spareWindowEnd = le_get32(in + 4);
    for (int k = 0; k < kTimeClasses; ++k) {
        t.classThreshold[k] = le_get16(in + 8 + 2 * k);
        t.minutesPerDay[k] = le_get16(in + 24 + 2 * k);
        t.visitsPerDay[k] = le_get16(in + 40 + 2 * k);
        t.waitMinutes[k] = le_get16(in + 56 + 2 * k);
    }
    for (int j = 0; j < kTimeWindows; ++j) {
        const uint8_t* row = in + kRowsOffset + kRowSize * j;
        for (int k = 0; k < kTimeClasses; ++k) t.windowMinutes[j][k] = le_get16(row + 2 * k);
        // The last row starts at 76 + 7 * 20 = 216 and its minutes end at 232, the size of the
        // table, so reading an end for it would run past the buffer.
        if (j < kTimeWindows - 1) t.windowEnd[j] = le_get32(row + 16);
    }
    return t;
}

void encode_time_table(const TimeTable& t, uint8_t out[kTimeTableSize]) {
    // Clearing first gives bytes 72 to 75, which no field below writes, a fixed value of zero.
    std::memset(out, 0, kTimeTableSize);
    le_put32(out, t.spareWindowStart);
    le_put32(out + 4, t.spareWindowEnd);
    for (int k = 0; k < kTimeClasses; ++k) {
        le_put16(out + 8 + 2 * k, t.classThreshold[k]);
        le_put16(out + 24 + 2 * k, t.minutesPerDay[k]);
        le_put16(out + 40 + 2 * k, t.visitsPerDay[k]);
        le_put16(out + 56 + 2 * k, t.waitMinutes[k]);
    }
    for (int j = 0; j < kTimeWindows; ++j) {
        uint8_t* row = out + kRowsOffset + kRowSize * j;
        for (int k = 0; k < kTimeClasses; ++k) le_put16(row + 2 * k, t.windowMinutes[j][k]);
        if (j < kTimeWindows - 1) le_put32(row + 16, t.windowEnd[j]);
    }
}

int32_t last_visit_end(const PlayerRecord& record) {
    int32_t v = le_get32(record.unused);
    // 172800 itself is still accepted; 172801 or -1 reads as 0.
    return (v < 0 || v > kLastVisitEndLimit) ? 0 : v;
}

// Stores the value unchecked; the range is applied on reading.
void set_last_visit_end(PlayerRecord& record, int32_t seconds) {
    le_put32(record.unused, seconds);
}

}  // namespace data
