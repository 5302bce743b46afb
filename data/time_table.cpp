// The play-time table's bytes and the spare bytes of the player record.
#include "data/time_table.h"

#include <cstring>

namespace {

constexpr int kRowSize = 20;
constexpr int kRowsOffset = 76;
constexpr int32_t kLastVisitEndLimit = 2 * 86400;

int16_t get16(const uint8_t* p) {
    return int16_t(uint16_t(p[0] | p[1] << 8));
}
int32_t get32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                   uint32_t(p[3]) << 24);
}
void put16(uint8_t* p, int16_t v) {
    p[0] = uint8_t(uint16_t(v));
    p[1] = uint8_t(uint16_t(v) >> 8);
}
void put32(uint8_t* p, int32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(uint32_t(v) >> (8 * i));
}

}  // namespace

TimeTable decode_time_table(const uint8_t in[kTimeTableSize]) {
    TimeTable t;
    t.spareWindowStart = get32(in);
    t.spareWindowEnd = get32(in + 4);
    for (int k = 0; k < kTimeClasses; ++k) {
        t.classThreshold[k] = get16(in + 8 + 2 * k);
        t.minutesPerDay[k] = get16(in + 24 + 2 * k);
        t.visitsPerDay[k] = get16(in + 40 + 2 * k);
        t.waitMinutes[k] = get16(in + 56 + 2 * k);
    }
    for (int j = 0; j < kTimeWindows; ++j) {
        const uint8_t* row = in + kRowsOffset + kRowSize * j;
        for (int k = 0; k < kTimeClasses; ++k) t.windowMinutes[j][k] = get16(row + 2 * k);
        if (j < kTimeWindows - 1) t.windowEnd[j] = get32(row + 16);
    }
    return t;
}

void encode_time_table(const TimeTable& t, uint8_t out[kTimeTableSize]) {
    std::memset(out, 0, kTimeTableSize);
    put32(out, t.spareWindowStart);
    put32(out + 4, t.spareWindowEnd);
    for (int k = 0; k < kTimeClasses; ++k) {
        put16(out + 8 + 2 * k, t.classThreshold[k]);
        put16(out + 24 + 2 * k, t.minutesPerDay[k]);
        put16(out + 40 + 2 * k, t.visitsPerDay[k]);
        put16(out + 56 + 2 * k, t.waitMinutes[k]);
    }
    for (int j = 0; j < kTimeWindows; ++j) {
        uint8_t* row = out + kRowsOffset + kRowSize * j;
        for (int k = 0; k < kTimeClasses; ++k) put16(row + 2 * k, t.windowMinutes[j][k]);
        if (j < kTimeWindows - 1) put32(row + 16, t.windowEnd[j]);
    }
}

int32_t last_visit_end(const PlayerRecord& record) {
    int32_t v = get32(record.unused);
    return (v < 0 || v > kLastVisitEndLimit) ? 0 : v;
}

void set_last_visit_end(PlayerRecord& record, int32_t seconds) {
    put32(record.unused, seconds);
}
