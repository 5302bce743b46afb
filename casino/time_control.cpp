// Play-time control: the caller's class by security level, the longest visit of the window
// he entered in, and the daily visits, minutes and wait between visits of his class.
#include "casino/time_control.h"

#include <cstdio>
#include <cstring>

#include "casino/exits.h"
#include "casino/time_table.h"
#include "data/error_log.h"
#include "data/shared_file.h"
#include "platform/sysop_report.h"
#include "terminal/caller_info.h"
#include "terminal/output.h"
#include "terminal/time_routines.h"

TimeTable timeTable;
int16_t timeClass = -1;
char dailyDate[12] = "Jan 01 1900";
int32_t dailySeconds = 0;
int16_t dailyVisits = 0;
int32_t lastVisitEnd = 0;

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

[[noreturn]] void refuse(const char* first, const char* second, int pause) {
    put_string(first);
    put_string(second);
    wait_seconds(pause);
    fatal_exit();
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

int16_t check_play_window(const char* fileName) {
    timeClass = -1;
    SharedFile file;
    std::snprintf(file.path, sizeof file.path, "%s", fileName);
    if (open_shared(file, kModeRead, 1, 0) != 0) return 0;
    uint8_t raw[kTimeTableSize];
    size_t got = 0;
    while (got < sizeof raw) {
        size_t n = shared_read(file, raw + got, sizeof raw - got);
        if (n == 0) break;
        got += n;
    }
    close_shared(file);
    if (got < sizeof raw) return -1;
    timeTable = decode_time_table(raw);

    int cls = -1;
    for (int k = 0; k < kTimeClasses; ++k) {
        if (timeTable.classThreshold[k] > callerInfo.securityLevel) break;
        cls = k;
    }
    if (cls < 0) return -2;
    timeClass = int16_t(cls);

    int row = kTimeWindows - 1;
    for (int j = 0; j < kTimeWindows - 1; ++j) {
        if (timeTable.windowEnd[j] > callerInfo.timeEntered || timeTable.windowEnd[j] == 0) {
            row = j;
            break;
        }
    }
    int32_t minutes = timeTable.windowMinutes[row][timeClass];
    if (minutes == 0) return -3;
    int32_t end = callerInfo.timeEntered + minutes * 60;
    if (end < callerInfo.timeToLeave) callerInfo.timeToLeave = end;
    return 1;
}

int16_t check_daily_limits() {
    if (timeClass < 0) return 0;
    char today[12];
    date_stamp(today);
    if (date_to_days(today) != date_to_days(dailyDate)) {
        std::memcpy(dailyDate, today, sizeof dailyDate);
        dailySeconds = 0;
        dailyVisits = 0;
        lastVisitEnd = 0;
        return 0;
    }
    // The same day as the last visit: the caller must have waited since it ended.
    int32_t wait = timeTable.waitMinutes[timeClass];
    if (wait != 0 && seconds_now() < lastVisitEnd + wait * 60) return -1;
    int32_t visits = timeTable.visitsPerDay[timeClass];
    if (visits != 0 && dailyVisits >= visits) return -2;
    int32_t limit = timeTable.minutesPerDay[timeClass];
    if (limit == 0) return 0;
    if (dailySeconds >= limit * 60) return -3;
    // In 64 bits: the count comes from the player's record, which may hold anything.
    int64_t end = int64_t(callerInfo.timeEntered) + (int64_t(limit) * 60 - dailySeconds);
    if (end < callerInfo.timeToLeave) callerInfo.timeToLeave = int32_t(end);
    return 0;
}

int16_t apply_time_control() {
    std::memcpy(dailyDate, currentPlayer.lastPlayDate, sizeof dailyDate);
    dailyDate[sizeof dailyDate - 1] = '\0';
    dailySeconds = currentPlayer.secondsToday;
    dailyVisits = currentPlayer.visitsToday;
    lastVisitEnd = last_visit_end(currentPlayer);

    switch (check_play_window("CASINO.TIM")) {
        case -3:
            refuse("Vous n'avez pas acces au niveau durant le temps de la partie.\r\n",
                   "Essayez encore plus tard.", 4);
        case -2:
            refuse("Desolee, vous n'avez pas la securite requise pour jouer.\r\n", "", 4);
        case -1:
            log_error(1, "Erreur (240) - Erreur de control du temps",
                      platform::absolute_path("CASINO.TIM") + " is shorter than its 232 bytes");
            wait_seconds(2);
            fatal_exit();
        default:
            break;
    }
    switch (check_daily_limits()) {
        case -3:
        case -2:
            refuse("Vous avez passer le delais de la partie.\r\n", "Essayez encore demain.\r\n", 4);
        case -1:
            refuse("Vous n'avez pas attendu sufisament entre chaque parties.\r\n",
                   "Essayez encore plus tard.\r\n", 4);
        default:
            break;
    }
    return 0;
}
