// Damaged casino files: MIRABET.CFG, the player file read record by record the way the
// login and the maintenance scan it, and CASINO.TIM with the checks made from it. Whatever
// the bytes, every text ends within its field and the checks compute without overflow.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "casino/door_state.h"
#include "casino/time_control.h"
#include "data/casino_config.h"
#include "data/casino_files.h"
#include "data/daily_counters.h"
#include "data/data_state.h"
#include "data/player_record.h"
#include "data/player_slot.h"
#include "data/time_table.h"
#include "data_support.h"
#include "fuzz_mutate.h"
#include "support/fake_host.h"
#include "support/installed_door.h"
#include "terminal/caller_info.h"
#include "terminal/terminal_state.h"
#include "terminal/time_routines.h"

using namespace data;

namespace {

// The tests put damaged bytes through the casino's own readers and then look at the shared state
// those readers fill: the configuration, the current and edited player, and the play time.
// ends_within takes the field as an array, so its size comes from the type and a terminator must
// lie inside it. Player records also go through check_record, which uses their texts and date as
// the program would. The fixture puts the shared records back afterwards, since they outlive each
// test.
template <size_t N>
bool ends_within(const char (&field)[N]) {
    return strnlen(field, N) < N;
}

// The results of the three calls at the end are dropped: it is enough that they come back. A
// failed assertion returns from here only, so callers must ask HasFatalFailure before they go on.
void check_record(const PlayerRecord& r) {
    ASSERT_TRUE(ends_within(r.name));
    ASSERT_TRUE(ends_within(r.nickname));
    ASSERT_TRUE(ends_within(r.lastPlayDate));
    // What the login and the maintenance do with a record's texts and date.
    same_player_name(r.name, "JEAN TREMBLAY                  ");
    terminal::date_to_days(r.lastPlayDate);
    last_visit_end(r);
}

class FuzzDataTest : public ::testing::Test {
  protected:
    // This body runs before the members are destroyed, so the player file is closed while the
    // test's directory still exists.
    ~FuzzDataTest() override {
        close_shared(casino_files().playerFile);
        visit_records().currentPlayer = PlayerRecord{};
        visit_records().currentRecord = 0;
        visit_records().editedPlayer = PlayerRecord{};
        visit_records().editedRecord = 0;
        door_state().playTime.timeClass = -1;
        door_state().playTime.timeTable = TimeTable{};
    }
    testdir::ScopedCasinoDir dir;
    fake::ScopedFakeHost host;
};

TEST_F(FuzzDataTest, CasinoConfig) {
    const std::string base = "La Boite BBS\r\nMIRABET.DOC\r\nBULLET\r\nJean Tremblay\r\nsecret\r\n";
    fuzz::Mutator m(61);
    for (const std::string& bytes : m.variants(base, 2500)) {
        testdir::write_all("MIRABET.CFG", bytes);
        // The same configuration object is read into again for each variant, so the fields must
        // end properly over whatever the preceding file left there.
        read_casino_config(casino_files(), visit_records(), "TST");
        ASSERT_TRUE(ends_within(casino_files().casinoConfig.bbsName));
        ASSERT_TRUE(ends_within(casino_files().casinoConfig.docFilePath));
        ASSERT_TRUE(ends_within(casino_files().casinoConfig.bulletinPath));
        ASSERT_TRUE(ends_within(casino_files().casinoConfig.editorPassword));
        ASSERT_EQ(casino_files().casinoConfig.sysopName[31], '\0');
    }
}

TEST_F(FuzzDataTest, PlayerFileScans) {
    PlayerRecord a;
    a.recordNumber = 1;
    std::memcpy(a.name, "JEAN TREMBLAY                  ", 32);
    std::strcpy(a.nickname, "Jean");
    std::strcpy(a.lastPlayDate, "Dec 22 2026");
    a.money = 12345;
    // The second record starts as a copy and gets its own number and name, so the undamaged file
    // holds two valid players.
    PlayerRecord b = a;
    b.recordNumber = 2;
    std::memcpy(b.name, "MARIE CURIE                    ", 32);
    uint8_t bytes[2][kPlayerRecordSize];
    encode_player(a, bytes[0]);
    encode_player(b, bytes[1]);
    const std::string base(reinterpret_cast<const char*>(bytes), sizeof bytes);

    fuzz::Mutator m(62);
    for (const std::string& file : m.variants(base, 2000)) {
        // The file of the preceding variant is closed before its bytes are replaced, then the path
        // is set and the file opened again, so that each scan starts from a fresh handle.
        close_shared(casino_files().playerFile);
        testdir::write_all("CSPLAYER.DAT", file);
        testdir::set_path(casino_files().playerFile, "CSPLAYER.DAT");
        ASSERT_TRUE(testdir::opened(open_shared(casino_files().playerFile, kModeRead, 1, 0)));
        // Records are numbered from 1 and the scan has no count of its own: it ends when
        // read_player returns false. The reader must therefore refuse a number past the end, or
        // the loop would not stop.
        for (int n = 1; read_player(casino_files(), visit_records(), false, n, "TST"); ++n) {
            check_record(visit_records().currentPlayer);
            if (HasFatalFailure()) return;
        }
        for (int n = 1; read_edited_player(casino_files(), visit_records(), false, n, "TST"); ++n) {
            check_record(visit_records().editedPlayer);
            if (HasFatalFailure()) return;
        }
        // Zero, negative numbers and numbers far past the end must be refused, including 32767 and
        // 32768 on either side of the 16-bit limit.
        for (int n : {0, -1, 32767, 32768, 99999})
            EXPECT_FALSE(read_player(casino_files(), visit_records(), false, n, "TST"));
    }
}

TEST_F(FuzzDataTest, DecodeAnyRecord) {
    fuzz::Mutator m(63);
    for (int i = 0; i < 5000; ++i) {
        const std::string raw = m.junk(kPlayerRecordSize);
        const PlayerRecord r = decode_player(reinterpret_cast<const uint8_t*>(raw.data()));
        check_record(r);
        if (HasFatalFailure()) return;
        // Encoding the decoded record again shows that decoding loses nothing: even numbers that
        // make no sense must survive as they are.
        uint8_t again[kPlayerRecordSize];
        encode_player(r, again);
        // Everything but the three terminators comes back as it was.
        for (int k = 0; k < kPlayerRecordSize; ++k) {
            // The texts start at bytes 2, 34 and 66, and their last bytes are 33, 65 and 77.
            // Decoding forces a terminator there, so junk in those three places does not come
            // back.
            if (k == 2 + 31 || k == 34 + 31 || k == 66 + 11) continue;
            ASSERT_EQ(again[k], uint8_t(raw[size_t(k)])) << k;
        }
    }
}

TEST_F(FuzzDataTest, PlayTimeTable) {
    TimeTable t;
    for (int k = 0; k < kTimeClasses; ++k) {
        t.classThreshold[k] = int16_t(10 * k);
        t.minutesPerDay[k] = 60;
        t.visitsPerDay[k] = 3;
        t.waitMinutes[k] = 10;
        for (int j = 0; j < kTimeWindows; ++j) t.windowMinutes[j][k] = 30;
    }
    // The windows end at three-hour steps, 10800, 21600 and so on, in seconds. The loop stops one
    // short, so the last entry of windowEnd keeps the value a new TimeTable gives it.
    for (int j = 0; j < kTimeWindows - 1; ++j) t.windowEnd[j] = (j + 1) * 3 * 3600;
    uint8_t raw[kTimeTableSize];
    encode_time_table(t, raw);
    const std::string base(reinterpret_cast<const char*>(raw), sizeof raw);

    const int32_t kMax = std::numeric_limits<int32_t>::max();
    const int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Caller {
        int16_t security;
        int32_t toLeave;
        int32_t seconds;
        int16_t visits;
        int32_t lastEnd;
    };
    // An ordinary caller comes first; the others put the security level, the time to leave and the
    // day's counters at or near the ends of their types, where a sum or difference would overflow
    // first.
    const Caller callers[] = {
        {30, 50000, 0, 0, 0},
        {-1, 50000, 0, 0, 0},
        {32767, kMax, kMax, 32767, 172800},
        {-32768, kMin, kMin, -32768, 0},
        {70, kMax, -5, -1, 172800},
        {0, 0, kMin, 0, 1},
    };
    fuzz::Mutator m(64);
    int admitted = 0;
    for (const std::string& file : m.variants(base, 1500)) {
        testdir::write_all("CASINO.TIM", file);
        for (const Caller& c : callers) {
            fake::reset_terminal_state();
            terminal::terminal_state().callerInfo.comPort = 1;
            terminal::terminal_state().callerInfo.securityLevel = c.security;
            terminal::terminal_state().callerInfo.timeEntered = 12 * 3600;
            terminal::terminal_state().callerInfo.timeToLeave = c.toLeave;
            if (casino::check_play_window(door_state().playTime,
                                          terminal::terminal_state().callerInfo,
                                          "CASINO.TIM") == casino::PlayWindow::kAdmitted)
                ++admitted;
            // timeClass is later an index into the table's arrays. It must be -1, for no class, or
            // lie below kTimeClasses, even for a caller who was not admitted.
            ASSERT_GE(door_state().playTime.timeClass, -1);
            ASSERT_LT(door_state().playTime.timeClass, kTimeClasses);
            std::strcpy(visit_records().daily.dailyDate, "Dec 22 2026");  // the fake clock's day
            visit_records().daily.dailySeconds = c.seconds;
            visit_records().daily.dailyVisits = c.visits;
            visit_records().daily.lastVisitEnd = c.lastEnd;
            // The limits are checked for every caller, admitted or not, so the check has to cope
            // with a timeClass of -1. Its answer lies between -3 and 0.
            const auto limits = int16_t(casino::check_daily_limits(
                door_state().playTime, terminal::terminal_state().callerInfo,
                visit_records().daily));
            ASSERT_GE(limits, -3);
            ASSERT_LE(limits, 0);
        }
    }
    // Some caller must get in, or the loop would have tried nothing but refusals.
    EXPECT_GT(admitted, 0);
}

}  // namespace
