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
#include "terminal/terminal_state.h"
#include "terminal/time_routines.h"

PlayWindow check_play_window(const char* fileName) {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    door_state().playTime.timeClass = -1;
    SharedFile file;
    std::snprintf(file.path, sizeof file.path, "%s", fileName);
    if (open_shared(file, kModeRead, 1, 0) != 0) return PlayWindow::kNoControl;
    uint8_t raw[kTimeTableSize];
    size_t got = 0;
    while (got < sizeof raw) {
        size_t n = shared_read(file, raw + got, sizeof raw - got);
        if (n == 0) break;
        got += n;
    }
    close_shared(file);
    if (got < sizeof raw) return PlayWindow::kFileTooShort;
    door_state().playTime.timeTable = decode_time_table(raw);

    int cls = -1;
    for (int k = 0; k < kTimeClasses; ++k) {
        if (door_state().playTime.timeTable.classThreshold[k] > callerInfo.securityLevel) break;
        cls = k;
    }
    if (cls < 0) return PlayWindow::kLevelTooLow;
    door_state().playTime.timeClass = int16_t(cls);

    int row = kTimeWindows - 1;
    for (int j = 0; j < kTimeWindows - 1; ++j) {
        if (door_state().playTime.timeTable.windowEnd[j] > callerInfo.timeEntered ||
            door_state().playTime.timeTable.windowEnd[j] == 0) {
            row = j;
            break;
        }
    }
    int32_t minutes =
        door_state().playTime.timeTable.windowMinutes[row][door_state().playTime.timeClass];
    if (minutes == 0) return PlayWindow::kClosed;
    int32_t end = callerInfo.timeEntered + minutes * 60;
    if (end < callerInfo.timeToLeave) callerInfo.timeToLeave = end;
    return PlayWindow::kAdmitted;
}

DailyLimit check_daily_limits() {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    if (door_state().playTime.timeClass < 0) return DailyLimit::kAdmitted;
    char today[12];
    date_stamp(today);
    if (date_to_days(today) != date_to_days(visit_records().daily.dailyDate)) {
        start_daily_counters(visit_records().daily, today);
        return DailyLimit::kAdmitted;
    }
    // The same day as the last visit: the caller must have waited since it ended.
    int32_t wait = door_state().playTime.timeTable.waitMinutes[door_state().playTime.timeClass];
    if (wait != 0 && seconds_now() < visit_records().daily.lastVisitEnd + wait * 60)
        return DailyLimit::kTooSoon;
    int32_t visits = door_state().playTime.timeTable.visitsPerDay[door_state().playTime.timeClass];
    if (visits != 0 && visit_records().daily.dailyVisits >= visits)
        return DailyLimit::kVisitsUsedUp;
    int32_t limit = door_state().playTime.timeTable.minutesPerDay[door_state().playTime.timeClass];
    if (limit == 0) return DailyLimit::kAdmitted;
    if (visit_records().daily.dailySeconds >= limit * 60) return DailyLimit::kMinutesUsedUp;
    // In 64 bits: the count comes from the player's record, which may hold anything.
    int64_t end = int64_t(callerInfo.timeEntered) +
                  (int64_t(limit) * 60 - visit_records().daily.dailySeconds);
    if (end < callerInfo.timeToLeave) callerInfo.timeToLeave = int32_t(end);
    return DailyLimit::kAdmitted;
}

Admission decide_admission() {
    PlayerRecord& currentPlayer = visit_records().currentPlayer;
    load_daily_counters(visit_records().daily, currentPlayer);
    switch (check_play_window("CASINO.TIM")) {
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
    switch (check_daily_limits()) {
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
