// Play-time control: the caller's class by security level, the longest visit of the window
// he entered in, and the daily visits, minutes and wait between visits of his class.
#include "casino/time_control.h"

#include <cstdio>
#include <cstring>

#include "casino/door_state.h"
#include "data/daily_counters.h"
#include "data/data_state.h"
#include "data/player_record.h"
#include "data/shared_file.h"
#include "terminal/caller_info.h"
#include "terminal/time_routines.h"

using namespace data;

namespace casino {

PlayWindow check_play_window(PlayTime& playTime, terminal::CallerInfo& callerInfo,
                             const char* fileName) {
    playTime.timeClass = -1;
    SharedFile file;
    std::snprintf(file.path, sizeof file.path, "%s", fileName);
    if (!open_shared(file, kModeRead, 1, 0)) return PlayWindow::kNoControl;
    uint8_t raw[kTimeTableSize];
    size_t got = 0;
    while (got < sizeof raw) {
        size_t n = shared_read(file, raw + got, sizeof raw - got);
        if (n == 0) break;
        got += n;
    }
    close_shared(file);
    if (got < sizeof raw) return PlayWindow::kFileTooShort;
    playTime.timeTable = decode_time_table(raw);

    int cls = -1;
    for (int k = 0; k < kTimeClasses; ++k) {
        if (playTime.timeTable.classThreshold[k] > callerInfo.securityLevel) break;
        cls = k;
    }
    if (cls < 0) return PlayWindow::kLevelTooLow;
    playTime.timeClass = int16_t(cls);

    int row = kTimeWindows - 1;
    for (int j = 0; j < kTimeWindows - 1; ++j) {
        if (playTime.timeTable.windowEnd[j] > callerInfo.timeEntered ||
            playTime.timeTable.windowEnd[j] == 0) {
            row = j;
            break;
        }
    }
    int32_t minutes = playTime.timeTable.windowMinutes[row][playTime.timeClass];
    if (minutes == 0) return PlayWindow::kClosed;
    int32_t end = callerInfo.timeEntered + minutes * 60;
    if (end < callerInfo.timeToLeave) callerInfo.timeToLeave = end;
    return PlayWindow::kAdmitted;
}

DailyLimit check_daily_limits(const PlayTime& playTime, terminal::CallerInfo& callerInfo,
                              DailyCounters& daily) {
    if (playTime.timeClass < 0) return DailyLimit::kAdmitted;
    char today[12];
    terminal::date_stamp(today);
    if (terminal::date_to_days(today) != terminal::date_to_days(daily.dailyDate)) {
        start_daily_counters(daily, today);
        return DailyLimit::kAdmitted;
    }
    // The same day as the last visit: the caller must have waited since it ended.
    int32_t wait = playTime.timeTable.waitMinutes[playTime.timeClass];
    if (wait != 0 && terminal::seconds_now() < daily.lastVisitEnd + wait * 60)
        return DailyLimit::kTooSoon;
    int32_t visits = playTime.timeTable.visitsPerDay[playTime.timeClass];
    if (visits != 0 && daily.dailyVisits >= visits) return DailyLimit::kVisitsUsedUp;
    int32_t limit = playTime.timeTable.minutesPerDay[playTime.timeClass];
    if (limit == 0) return DailyLimit::kAdmitted;
    if (daily.dailySeconds >= limit * 60) return DailyLimit::kMinutesUsedUp;
    // In 64 bits: the count comes from the player's record, which may hold anything.
    int64_t end = int64_t(callerInfo.timeEntered) + (int64_t(limit) * 60 - daily.dailySeconds);
    if (end < callerInfo.timeToLeave) callerInfo.timeToLeave = int32_t(end);
    return DailyLimit::kAdmitted;
}

Admission decide_admission(PlayTime& playTime, terminal::CallerInfo& callerInfo,
                           VisitRecords& visit) {
    load_daily_counters(visit.daily, visit.currentPlayer);
    switch (check_play_window(playTime, callerInfo, "CASINO.TIM")) {
        case PlayWindow::kClosed:
            return Admission::kWindowClosed;
        case PlayWindow::kLevelTooLow:
            return Admission::kLevelTooLow;
        case PlayWindow::kFileTooShort:
            return Admission::kTableDamaged;
        case PlayWindow::kNoControl:
        case PlayWindow::kAdmitted:
            break;
    }
    switch (check_daily_limits(playTime, callerInfo, visit.daily)) {
        case DailyLimit::kMinutesUsedUp:
        case DailyLimit::kVisitsUsedUp:
            return Admission::kDayUsedUp;
        case DailyLimit::kTooSoon:
            return Admission::kTooSoon;
        case DailyLimit::kAdmitted:
            break;
    }
    return Admission::kAdmitted;
}

}  // namespace casino
