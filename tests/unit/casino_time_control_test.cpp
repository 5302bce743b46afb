// CASINO.TIM: the layout, the class by security level, the window by the time of entry, the
// daily visits and minutes, the wait between visits, and the refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "casino/admission.h"
#include "casino/door_state.h"
#include "casino/time_control.h"
#include "data/daily_counters.h"
#include "data/data_state.h"
#include "data/player_record.h"
#include "data/time_table.h"
#include "data_support.h"
#include "support/fake_host.h"
#include "support/installed_door.h"
#include "support/program_exit.h"
#include "terminal/caller_info.h"
#include "terminal/terminal_state.h"
#include "terminal/time_routines.h"

using namespace casino;
using namespace terminal;
using namespace data;

namespace {

// Times are seconds since midnight and need 32 bits: 18 hours are 64800 seconds, more than an
// int16_t can hold.
constexpr int32_t kHour = 3600;

// Thresholds 10..80; windows end at 8:00 and 18:00, the third row is the last one used.
TimeTable sample_table() {
    // The first index of the minutes is the window, a row, and the second is the class, a column.
    // A caller belongs to the highest class whose threshold the security level reaches, so level
    // 25 is class 1.
    TimeTable t;
    for (int k = 0; k < kTimeClasses; ++k) {
        t.classThreshold[k] = int16_t(10 * (k + 1));
        t.windowMinutes[0][k] = 30;
        t.windowMinutes[1][k] = 90;
        t.windowMinutes[2][k] = 45;
        t.windowMinutes[7][k] = 5;
    }
    t.windowMinutes[1][3] = 0;  // class 3 may not play in the day window
    t.windowEnd[0] = 8 * kHour;
    t.windowEnd[1] = 18 * kHour;
    // An end of 0 closes the list: this row covers the rest of the day, and the rows after it are
    // not used.
    t.windowEnd[2] = 0;
    return t;
}

// A smaller length cuts the encoded table short to imitate a damaged file. It must not exceed
// kTimeTableSize, the size of the buffer it is taken from.
void write_table(const TimeTable& t, size_t length = kTimeTableSize) {
    uint8_t raw[kTimeTableSize];
    encode_time_table(t, raw);
    testdir::write_all("CASINO.TIM", std::string(reinterpret_cast<char*>(raw), length));
}

// The tests call the time control directly, without a start-up, so SetUp puts the class, the daily
// counters and the player record into a known state. The caller's level and times are left to each
// test that depends on them.
class TimeControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A class of -1 means that no time control applies. The missing-file test relies on it
        // staying that way.
        door_state().playTime.timeClass = -1;
        std::strcpy(visit_records().daily.dailyDate, "Jan 01 1900");
        visit_records().daily.dailySeconds = 0;
        visit_records().daily.dailyVisits = 0;
        visit_records().daily.lastVisitEnd = 0;
        visit_records().currentPlayer = PlayerRecord{};
        host_->set_time(2026, 12, 22, 12, 0, 0);
    }
    fake::ScopedFakeHost host_;
    testdir::ScopedCasinoDir dir_;
};

TEST_F(TimeControlTest, LayoutIsLittleEndianAtItsOffsets) {
    // The bytes within each test value differ, so a swapped pair or a field at the wrong offset
    // shows up in the checks.
    TimeTable t;
    t.spareWindowStart = 0x01020304;
    t.classThreshold[0] = 0x0506;
    t.minutesPerDay[7] = -2;
    t.visitsPerDay[1] = 3;
    t.waitMinutes[2] = 4;
    t.windowMinutes[0][0] = 0x0708;
    t.windowEnd[0] = 28800;
    t.windowEnd[6] = 0x0A0B0C0D;
    t.windowMinutes[7][7] = 0x0E0F;
    uint8_t raw[kTimeTableSize];
    encode_time_table(t, raw);
    EXPECT_EQ(raw[0], 0x04);
    EXPECT_EQ(raw[3], 0x01);
    // The thresholds start at 8 and take two bytes for each of the eight classes, up to 23.
    // Minutes per day follow at 24, visits at 40 and waits at 56.
    EXPECT_EQ(raw[8], 0x06);
    EXPECT_EQ(raw[9], 0x05);
    // Minutes per day for class 7 lie at 24 + 2 * 7 = 38. In two's complement -2 is 0xFFFE, low
    // byte first.
    EXPECT_EQ(raw[38], 0xFE);
    EXPECT_EQ(raw[39], 0xFF);
    EXPECT_EQ(raw[42], 3);
    EXPECT_EQ(raw[60], 4);
    // From here the rows are 20 bytes apart: eight two-byte minutes and then the four-byte end of
    // the window. Row 0 starts at 76 and its end lies at 92, so the end of row 6 is at 92 + 6 * 20
    // = 212.
    EXPECT_EQ(raw[76], 0x08);
    EXPECT_EQ(raw[92], 0x80);  // 28800 = 0x7080
    EXPECT_EQ(raw[93], 0x70);
    EXPECT_EQ(raw[212], 0x0D);
    EXPECT_EQ(raw[215], 0x0A);
    // The last cell of row 7 is at 76 + 7 * 20 + 2 * 7 = 230.
    EXPECT_EQ(raw[230], 0x0F);
    EXPECT_EQ(raw[231], 0x0E);
    TimeTable back = decode_time_table(raw);
    EXPECT_EQ(back.spareWindowStart, t.spareWindowStart);
    EXPECT_EQ(back.minutesPerDay[7], -2);
    EXPECT_EQ(back.windowEnd[6], t.windowEnd[6]);
    EXPECT_EQ(back.windowMinutes[7][7], 0x0E0F);
}

// The time to leave becomes the earlier of what the BBS gave and the entry plus the window's
// minutes. Level 25 entering at 8:00 gets 90 minutes from row 1 and leaves at 9:30 instead of
// 11:00; entering at 10:00 the 90 minutes reach 11:30, so 11:00 stays.
TEST_F(TimeControlTest, ClassesAndWindows) {
    struct Case {
        int level;
        int32_t entered;  // seconds since midnight
        int32_t toLeave;
        PlayWindow expected;
        int cls;
        int32_t leaveAfter;
    };
    // A window's end belongs to the next row, and only the time of entry chooses the row: at
    // 7:59:59 the 30 minutes of row 0 run on past 8:00. A refusal leaves the time to leave alone,
    // and a closed window still reports the class.
    const Case cases[] = {
        {5, 10 * kHour, 11 * kHour, PlayWindow::kLevelTooLow, -1,
         11 * kHour},  // below the first threshold
        {10, 10 * kHour, 11 * kHour, PlayWindow::kAdmitted, 0,
         11 * kHour},  // exactly the threshold
        {25, 10 * kHour, 11 * kHour, PlayWindow::kAdmitted, 1,
         11 * kHour},  // 90 minutes: keeps 11:00
        {80, 10 * kHour, 11 * kHour, PlayWindow::kAdmitted, 7, 11 * kHour},
        {32000, 10 * kHour, 11 * kHour, PlayWindow::kAdmitted, 7, 11 * kHour},
        {25, 8 * kHour - 1, 9 * kHour, PlayWindow::kAdmitted, 1,
         8 * kHour - 1 + 30 * 60},  // row 0 to 7:59:59
        {25, 8 * kHour, 11 * kHour, PlayWindow::kAdmitted, 1,
         9 * kHour + 30 * 60},  // row 1 from 8:00
        {25, 20 * kHour, 22 * kHour, PlayWindow::kAdmitted, 1,
         20 * kHour + 45 * 60},                                            // row 2, the last used
        {40, 10 * kHour, 11 * kHour, PlayWindow::kClosed, 3, 11 * kHour},  // no minutes in row 1
        {40, 7 * kHour, 11 * kHour, PlayWindow::kAdmitted, 3,
         7 * kHour + 30 * 60},  // but some in row 0
    };
    write_table(sample_table());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " entered " << c.entered);
        terminal_state().callerInfo.securityLevel = int16_t(c.level);
        terminal_state().callerInfo.timeEntered = c.entered;
        // The check may shorten this value in place, so it has to be set again for every case.
        terminal_state().callerInfo.timeToLeave = c.toLeave;
        EXPECT_EQ(
            check_play_window(door_state().playTime, terminal_state().callerInfo, "CASINO.TIM"),
            c.expected);
        EXPECT_EQ(door_state().playTime.timeClass, c.cls);
        EXPECT_EQ(terminal_state().callerInfo.timeToLeave, c.leaveAfter);
    }
}

TEST_F(TimeControlTest, RowSevenCoversTheEndOfTheDayWhenEveryRowEnds) {
    TimeTable t = sample_table();
    // With an end in each of the first seven rows there is no zero to stop at. An entry at 15:00
    // lies past the last end and falls through to row 7, whose 5 minutes give 15:05.
    for (int j = 0; j < 7; ++j) t.windowEnd[j] = (j + 1) * 2 * kHour;  // 2:00 .. 14:00
    write_table(t);
    terminal_state().callerInfo.securityLevel = 15;
    terminal_state().callerInfo.timeEntered = 15 * kHour;
    terminal_state().callerInfo.timeToLeave = 16 * kHour;
    EXPECT_EQ(check_play_window(door_state().playTime, terminal_state().callerInfo, "CASINO.TIM"),
              PlayWindow::kAdmitted);
    EXPECT_EQ(terminal_state().callerInfo.timeToLeave, 15 * kHour + 5 * 60);
}

TEST_F(TimeControlTest, MissingShortAndLongFiles) {
    terminal_state().callerInfo.securityLevel = 50;
    terminal_state().callerInfo.timeToLeave = 11 * kHour;
    // No file means no time control at all, while a file even one byte short is an error of its
    // own. Neither sets a class.
    EXPECT_EQ(check_play_window(door_state().playTime, terminal_state().callerInfo, "CASINO.TIM"),
              PlayWindow::kNoControl);
    EXPECT_EQ(door_state().playTime.timeClass, -1);
    write_table(sample_table(), kTimeTableSize - 1);
    EXPECT_EQ(check_play_window(door_state().playTime, terminal_state().callerInfo, "CASINO.TIM"),
              PlayWindow::kFileTooShort);
    EXPECT_EQ(door_state().playTime.timeClass, -1);
    uint8_t raw[kTimeTableSize];
    encode_time_table(sample_table(), raw);
    // Bytes after the table are ignored. The string is built here because write_table can only
    // shorten.
    testdir::write_all("CASINO.TIM",
                       std::string(reinterpret_cast<char*>(raw), sizeof raw) + "more bytes");
    terminal_state().callerInfo.timeEntered = 10 * kHour;
    EXPECT_EQ(check_play_window(door_state().playTime, terminal_state().callerInfo, "CASINO.TIM"),
              PlayWindow::kAdmitted);
}

TEST_F(TimeControlTest, DailyLimits) {
    struct Case {
        const char* what;
        const char* date;  // dailyDate: the day of the last visit
        // Visits already made today: with a limit of 3, a count of 2 still admits the third and a
        // count of 3 refuses.
        int visits;        // before this visit
        int32_t seconds;
        int32_t lastEnd;  // when the last visit ended
        // A limit of 0 means that there is none.
        int16_t perDay, minutes, wait;
        DailyLimit expected;
        int32_t leaveAfter;
    };
    // Now is Dec 22 2026 12:00; the caller entered at 12:00 with an hour from the BBS.
    const Case cases[] = {
        {"no limits", "Dec 22 2026", 9, 9000, 0, 0, 0, 0, DailyLimit::kAdmitted, 13 * kHour},
        {"visits used up", "Dec 22 2026", 3, 0, 0, 3, 0, 0, DailyLimit::kVisitsUsedUp, 13 * kHour},
        {"one visit left", "Dec 22 2026", 2, 0, 0, 3, 0, 0, DailyLimit::kAdmitted, 13 * kHour},
        {"minutes used up", "Dec 22 2026", 1, 3600, 0, 0, 60, 0, DailyLimit::kMinutesUsedUp,
         13 * kHour},
        {"15 minutes left", "Dec 22 2026", 1, 2700, 0, 0, 60, 0, DailyLimit::kAdmitted,
         12 * kHour + 900},
        {"more than the BBS gives", "Dec 22 2026", 1, 0, 0, 0, 120, 0, DailyLimit::kAdmitted,
         13 * kHour},
        {"new day starts again", "Dec 21 2026", 3, 3600, 0, 3, 60, 30, DailyLimit::kAdmitted,
         13 * kHour},
        {"came back too soon", "Dec 22 2026", 1, 60, 11 * kHour + 50 * 60, 0, 0, 30,
         DailyLimit::kTooSoon, 13 * kHour},
        {"waited long enough", "Dec 22 2026", 1, 60, 11 * kHour, 0, 0, 30, DailyLimit::kAdmitted,
         13 * kHour},
        {"damaged count of seconds", "Dec 22 2026", 1, -2147483000, 0, 0, 60, 0,
         DailyLimit::kAdmitted, 13 * kHour},
        {"wait checked first", "Dec 22 2026", 5, 9000, 11 * kHour + 59 * 60, 3, 60, 5,
         DailyLimit::kTooSoon, 13 * kHour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TimeTable t = sample_table();
        t.visitsPerDay[2] = c.perDay;
        t.minutesPerDay[2] = c.minutes;
        t.waitMinutes[2] = c.wait;
        // The table is put straight into the state, so no file is needed; check_daily_limits uses
        // the table and class that check_play_window would have left there.
        door_state().playTime.timeTable = t;
        door_state().playTime.timeClass = 2;
        std::strcpy(visit_records().daily.dailyDate, c.date);
        visit_records().daily.dailyVisits = int16_t(c.visits);
        visit_records().daily.dailySeconds = c.seconds;
        visit_records().daily.lastVisitEnd = c.lastEnd;
        terminal_state().callerInfo.timeEntered = 12 * kHour;
        terminal_state().callerInfo.timeToLeave = 13 * kHour;
        EXPECT_EQ(check_daily_limits(door_state().playTime, terminal_state().callerInfo,
                                     visit_records().daily),
                  c.expected);
        EXPECT_EQ(terminal_state().callerInfo.timeToLeave, c.leaveAfter);
    }
}

// The date in the counters says which day they belong to. When it is not today, it is moved
// forward and the counts start from zero before any limit is applied.
TEST_F(TimeControlTest, NewDayResetsTheCounters) {
    door_state().playTime.timeTable = sample_table();
    door_state().playTime.timeClass = 0;
    std::strcpy(visit_records().daily.dailyDate, "Dec 21 2026");
    visit_records().daily.dailyVisits = 7;
    visit_records().daily.dailySeconds = 5000;
    EXPECT_EQ(check_daily_limits(door_state().playTime, terminal_state().callerInfo,
                                 visit_records().daily),
              DailyLimit::kAdmitted);
    EXPECT_STREQ(visit_records().daily.dailyDate, "Dec 22 2026");
    EXPECT_EQ(visit_records().daily.dailyVisits, 0);
    EXPECT_EQ(visit_records().daily.dailySeconds, 0);
    // Without a class the function returns before it touches the date, so counters of another day
    // survive.
    door_state().playTime.timeClass = -1;
    std::strcpy(visit_records().daily.dailyDate, "Dec 21 2026");
    EXPECT_EQ(check_daily_limits(door_state().playTime, terminal_state().callerInfo,
                                 visit_records().daily),
              DailyLimit::kAdmitted);
    EXPECT_STREQ(visit_records().daily.dailyDate,
                 "Dec 21 2026");  // no time control, nothing changes
}

TEST_F(TimeControlTest, LastVisitEndLivesInTheSpareBytes) {
    PlayerRecord p;
    // A visit may run past midnight, so an end beyond 86399, the last second of a day, must be
    // kept as it is.
    set_last_visit_end(p, 86399 + 600);
    EXPECT_EQ(last_visit_end(p), 86999);
    uint8_t raw[kPlayerRecordSize];
    encode_player(p, raw);
    // 86999 is 0x000153D7, stored low byte first as D7 53 01 00.
    EXPECT_EQ(raw[78], 86999 & 0xFF);
    EXPECT_EQ(raw[79], (86999 >> 8) & 0xFF);
    EXPECT_EQ(raw[80], (86999 >> 16) & 0xFF);
    EXPECT_EQ(raw[81], 0);
    std::memset(p.unused, 0xFF, 4);  // undefined contents of an old record
    // Four bytes of 0xFF would read as -1. Such a value counts as no earlier visit, so an old
    // record cannot cause a wait.
    EXPECT_EQ(last_visit_end(p), 0);
}

TEST_F(TimeControlTest, AdmittedCallerKeepsTheRecordsCounters) {
    write_table(sample_table());
    // The record was last played today, so its counters still apply and are carried over into the
    // daily ones.
    std::strcpy(visit_records().currentPlayer.lastPlayDate, "Dec 22 2026");
    visit_records().currentPlayer.visitsToday = 2;
    visit_records().currentPlayer.secondsToday = 600;
    set_last_visit_end(visit_records().currentPlayer, 11 * kHour);
    terminal_state().callerInfo.securityLevel = 15;
    terminal_state().callerInfo.timeEntered = 12 * kHour;
    // Level 15 is class 0, whose 90 minutes from noon would last until 13:30. The 20 minutes from
    // the BBS are shorter and must remain.
    terminal_state().callerInfo.timeToLeave = 12 * kHour + 20 * 60;
    apply_time_control(door_state().playTime, terminal_state().callerInfo, casino_files(),
                       visit_records(), door_state().ui.screenStyle, door_state().supervisor);
    EXPECT_EQ(visit_records().daily.dailyVisits, 2);
    EXPECT_EQ(visit_records().daily.dailySeconds, 600);
    EXPECT_EQ(visit_records().daily.lastVisitEnd, 11 * kHour);
    EXPECT_EQ(terminal_state().callerInfo.timeToLeave, 12 * kHour + 20 * 60);
}

struct Refusal {
    const char* what;
    int level;
    // Bytes of the table that are written; anything below kTimeTableSize makes the file too short.
    size_t length;
    int16_t perDay;
    int16_t wait;
    const char* shown;  // a regular expression
};

// Inherits the fixture's SetUp, so each refusal starts from the same cleared counters.
class TimeControlRefusalTest : public TimeControlTest,
                               public ::testing::WithParamInterface<Refusal> {};

TEST_P(TimeControlRefusalTest, ShowsTheReasonAndEndsWithoutSaving) {
    const Refusal& r = GetParam();
    TimeTable t = sample_table();
    // Both limits go to class 1, which level 25 belongs to. The other cases are refused earlier,
    // by the level, the window or the file.
    t.visitsPerDay[1] = r.perDay;
    t.waitMinutes[1] = r.wait;
    write_table(t, r.length);
    std::strcpy(visit_records().currentPlayer.lastPlayDate, "Dec 22 2026");
    visit_records().currentPlayer.visitsToday = 1;
    // The last visit ended five minutes before this entry: a wait of 10 minutes refuses the
    // caller, and a wait of 0 does not. The one visit already counted uses up a limit of 1.
    set_last_visit_end(visit_records().currentPlayer, 11 * kHour + 55 * 60);
    // With a port set the caller is remote, and the text goes out over the line, where the test
    // looks for it.
    terminal_state().callerInfo.comPort = 1;
    terminal_state().callerInfo.securityLevel = int16_t(r.level);
    terminal_state().callerInfo.timeEntered = 12 * kHour;
    terminal_state().callerInfo.timeToLeave = 13 * kHour;
    // A refusal ends the program normally, with code 0, from inside apply_time_control.
    EXPECT_EQ(fake::exit_code_of([] {
                  apply_time_control(door_state().playTime, terminal_state().callerInfo,
                                     casino_files(), visit_records(), door_state().ui.screenStyle,
                                     door_state().supervisor);
              }),
              0);
    EXPECT_TRUE(fake::shows(host_->line_.sent, r.shown)) << host_->line_.sent;
}

// The expected texts are regular expressions, so the dots in "Erreur .240." stand for the
// parentheses. The last argument names each case after its first field, which therefore has to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Refusals, TimeControlRefusalTest,
    ::testing::Values(
        Refusal{"level", 5, kTimeTableSize, 0, 0, "Desolee, vous n'avez pas la securite requise"},
        Refusal{"window", 40, kTimeTableSize, 0, 0,
                "Vous n'avez pas acces au niveau durant le temps de la partie.\r\n"
                "Essayez encore plus tard."},
        Refusal{"short_file", 50, 100, 0, 0, "Erreur .240. - Erreur de control du temps"},
        Refusal{"visits", 25, kTimeTableSize, 1, 0,
                "Vous avez passer le delais de la partie.\r\nEssayez encore demain."},
        Refusal{"too_soon", 25, kTimeTableSize, 0, 10,
                "Vous n'avez pas attendu sufisament entre chaque parties.\r\n"
                "Essayez encore plus tard."}),
    [](const testing::TestParamInfo<Refusal>& p) { return std::string(p.param.what); });

TEST_F(TimeControlTest, ShortFileIsLogged) {
    // Ten bytes end within the thresholds, so no usable class could be read. The caller's refusal
    // is covered above; here the entry in the log matters.
    write_table(sample_table(), 10);
    terminal_state().callerInfo.comPort = 1;
    EXPECT_EQ(fake::exit_code_of([] {
                  apply_time_control(door_state().playTime, terminal_state().callerInfo,
                                     casino_files(), visit_records(), door_state().ui.screenStyle,
                                     door_state().supervisor);
              }),
              0);
    std::string log = testdir::read_all("MIRABET.ERR");
    EXPECT_NE(log.find("Erreur (240) - Erreur de control du temps\r\n"), std::string::npos) << log;
}

}  // namespace
