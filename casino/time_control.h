// Play-time control by security class (CASINO.TIM) and the player's daily counters: the
// decision whether a caller on a line may play now, and for how long.
#pragma once

#include <cstdint>

#include "casino/door_state.h"
#include "data/daily_counters.h"
#include "data/data_state.h"
#include "data/time_table.h"
#include "terminal/caller_info.h"

namespace casino {

// What CASINO.TIM says of the caller's class and the window he entered in.
enum class PlayWindow : int16_t {
    kNoControl = 0,  // no file: no time control
    kAdmitted = 1,   // timeToLeave may have been brought forward
    kFileTooShort = -1,
    kLevelTooLow = -2,  // below the first class
    kClosed = -3,       // no minutes for the class in the window
};
// Reads the table of `fileName` into `playTime` with the caller's class; an admitted
// caller's timeToLeave may be brought forward.
PlayWindow check_play_window(PlayTime& playTime, terminal::CallerInfo& callerInfo,
                             const char* fileName);

// The daily limits of the caller's class (none without a class).
enum class DailyLimit : int16_t {
    kAdmitted = 0,  // timeToLeave may have been brought forward
    kTooSoon = -1,  // came back before the wait between visits was over
    kVisitsUsedUp = -2,
    kMinutesUsedUp = -3,
};
DailyLimit check_daily_limits(const PlayTime& playTime, terminal::CallerInfo& callerInfo,
                              data::DailyCounters& daily);

// The decision for the visiting player (the daily counters read from currentPlayer), in
// the order the checks are made.
enum class Admission {
    kAdmitted,
    kWindowClosed,
    kLevelTooLow,
    kTableDamaged,  // CASINO.TIM too short
    kDayUsedUp,     // the visits or the minutes of the day
    kTooSoon,
};
Admission decide_admission(PlayTime& playTime, terminal::CallerInfo& callerInfo,
                           data::VisitRecords& visit);

}  // namespace casino
