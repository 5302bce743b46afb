#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/console.h"
#include "support/fake_host.h"
#include "terminal/caller_info.h"
#include "terminal/input.h"
#include "terminal/terminal_state.h"
#include "terminal/time_routines.h"

using namespace terminal;

namespace {

class InputTest : public ::testing::Test {
  protected:
    void remote(int32_t allowed_seconds) {
        terminal_state().callerInfo.comPort = 1;
        terminal_state().callerInfo.sysopSnoop = '1';
        terminal_state().callerInfo.timeEntered = seconds_now();
        terminal_state().callerInfo.timeLoggedOn = terminal_state().callerInfo.timeEntered;
        terminal_state().callerInfo.timeToLeave =
            terminal_state().callerInfo.timeEntered + allowed_seconds;
    }
    std::string line() {
        char buffer[81];
        get_line(buffer);
        return buffer;
    }
    fake::ScopedFakeHost host;
};

TEST_F(InputTest, LocalKeyArrives) {
    host->type_local("a");
    EXPECT_EQ(get_key(), 'a');
}

TEST_F(InputTest, IdleLimitIsMoreThan180Seconds) {
    host->type_local("x", 180 * 1000);
    EXPECT_EQ(get_key(), 'x');
    host->type_local("y", 181 * 1000 + 500);
    EXPECT_EQ(get_key(), kKeyIdle);
}

TEST_F(InputTest, IdleAcrossMidnightCountsTheRealSpan) {
    host->set_time(2026, 12, 22, 23, 59, 30);
    host->type_local("k", 90 * 1000);
    EXPECT_EQ(get_key(), 'k');
    host->set_time(2026, 12, 22, 23, 59, 30);
    EXPECT_EQ(get_key(), kKeyIdle);
    EXPECT_EQ(seconds_now(), 2 * 60 + 31);  // 00:02:31: 181 seconds later
}

TEST_F(InputTest, LocalModeHasNoCarrierOrTimeEvents) {
    terminal_state().callerInfo.timeToLeave = 0;  // would be long up on a line
    host->type_local("q", 1000);
    EXPECT_EQ(get_key(), 'q');
}

TEST_F(InputTest, InLocalPlayAConsoleThatGoesAwayIsALostLine) {
    host->consoleGoneAt = host->clock_.ms + 2000;
    host->type_local("q", 60 * 1000);
    EXPECT_EQ(get_key(), kKeyCarrierLost);
    EXPECT_LT(host->clock_.ms - (host->consoleGoneAt - 2000), 3500);
    // Nobody is there to read: the pauses meant for the caller's eyes are skipped.
    int64_t before = host->clock_.ms;
    wait_seconds(5);
    EXPECT_EQ(host->clock_.ms, before);
}

TEST_F(InputTest, LostCarrierWinsOverAWaitingKey) {
    remote(3600);
    host->type_line("a", 0);
    host->drop_carrier(0);
    EXPECT_EQ(get_key(), kKeyCarrierLost);
}

TEST_F(InputTest, LineBytesLoseBit7AndNulIsDropped) {
    remote(3600);
    host->type_line(std::string("\0\xC1", 2));
    EXPECT_EQ(get_key(), 'A');
}

TEST_F(InputTest, WarningOnceThenTimeUp) {
    remote(600);
    host->advance(301 * 1000);
    host->type_local("a", 1000);
    EXPECT_EQ(get_key(), kKeyTimeWarning);
    EXPECT_EQ(get_key(), 'a');
    host->type_local("b", 170 * 1000);  // 472 s
    EXPECT_EQ(get_key(), 'b');
    host->type_local("c", 120 * 1000);  // 592 s
    EXPECT_EQ(get_key(), 'c');
    EXPECT_EQ(get_key(), kKeyTimeUp);  // after 600 s
    EXPECT_EQ(get_key(), kKeyTimeUp);
}

TEST_F(InputTest, TimeAlreadyUpComesWithoutWarning) {
    remote(-10);
    EXPECT_EQ(get_key(), kKeyTimeUp);
    EXPECT_EQ(terminal_state().timeWarningPending, 1);
}

TEST_F(InputTest, TimeRunningPastMidnight) {
    host->set_time(2026, 12, 22, 23, 50, 0);
    remote(20 * 60);                // up at 00:10
    host->advance(15 * 60 * 1000);  // 00:05
    EXPECT_EQ(get_key(), kKeyTimeWarning);
    host->advance(5 * 60 * 1000 + 1000);
    EXPECT_EQ(get_key(), kKeyTimeUp);
}

TEST_F(InputTest, EventsComeInTheirOrderAndBeforeAWaitingKey) {
    // Due at the moment a key comes: the lost line wins over the silence, the silence over
    // the end of the caller's time, and each of them over the key.
    struct Case {
        const char* name;
        bool drop;
        int32_t allowed;
        int dueMs;
        int expected;
    };
    const Case cases[] = {
        {"carrier over idle and time up", true, 180, 181 * 1000, kKeyCarrierLost},
        {"idle over time up", false, 180, 181 * 1000, kKeyIdle},
        {"warning over the key", false, 400, 101 * 1000, kKeyTimeWarning},
    };
    for (const Case& c : cases) {
        fake::ScopedFakeHost fresh;
        remote(c.allowed);
        if (c.expected != kKeyTimeWarning) terminal_state().timeWarningPending = 0;
        fresh->type_line("a", c.dueMs);
        if (c.drop) fresh->drop_carrier(c.dueMs);
        EXPECT_EQ(get_key(), c.expected) << c.name;
        EXPECT_EQ(fresh->clock_.ms - fake::local_ms(2026, 12, 22, 12, 0, 0), c.dueMs) << c.name;
    }
}

TEST_F(InputTest, TheSleepEndsWhenTheTimeIsUp) {
    remote(200);
    terminal_state().timeWarningPending = 0;
    host->type_local("a", 150 * 1000);
    EXPECT_EQ(get_key(), 'a');
    host->waits = 0;
    const int64_t start = host->clock_.ms;
    EXPECT_EQ(get_key(), kKeyTimeUp);  // at 201 s, long before the idle limit
    EXPECT_EQ(host->clock_.ms - start, 51 * 1000);
    EXPECT_LE(host->waits, 3);
}

TEST_F(InputTest, SysopKeyDuringLineInputLeavesTheLine) {
    remote(3600);
    terminal_state().callerInfo.sysopAnnoy = '0';
    host->type_line("ab");
    host->press_local(platform::make_key(platform::kScanF4, 0));
    host->type_line("c\r");
    EXPECT_EQ(line(), "abc");
    EXPECT_EQ(terminal_state().callerInfo.sysopAnnoy, '1');
    EXPECT_EQ(host->line_.sent, "abc");  // the sysop's confirmation is his alone
}

TEST_F(InputTest, GetLineCrlfEndsTheLineOnBothSides) {
    remote(3600);
    host->type_line("oui\r");
    char buffer[81];
    get_line_crlf(buffer);
    EXPECT_STREQ(buffer, "oui");
    EXPECT_EQ(host->line_.sent, "oui\r\n");
}

TEST_F(InputTest, GetLineEditsAndEnds) {
    host->type_local("ab\bc\r");
    EXPECT_EQ(line(), "ac");
    EXPECT_EQ(host->console_.written, "ab\b \bc");
}

TEST_F(InputTest, BackspaceOnEmptyLineSendsNothing) {
    host->type_local("\b\r");
    EXPECT_EQ(line(), "");
    EXPECT_EQ(host->console_.written, "");
}

TEST_F(InputTest, LineStopsAt80Characters) {
    host->type_local(std::string(85, 'x') + "\b\r");
    EXPECT_EQ(line(), std::string(79, 'x'));
    EXPECT_EQ(host->console_.written, std::string(80, 'x') + "\b \b");
}

TEST_F(InputTest, LostLineInLineInputReplacesTheTypedText) {
    remote(3600);
    host->drop_carrier(1000);
    host->type_line("ab");
    EXPECT_EQ(line(), "~NO_CARRIER");
}

TEST_F(InputTest, IdleInLineInputIsNotActive) {
    host->type_local("abc");
    EXPECT_EQ(line(), "~NOT_ACTIVE");
}

TEST_F(InputTest, SysopKeyWithRemoteCallerGivesZero) {
    remote(3600);
    host->press_local(platform::make_key(platform::kScanF4, 0));
    EXPECT_EQ(get_key(), 0);
}

TEST_F(InputTest, LocalExtendedKeyInLocalModeGivesZero) {
    host->press_local(platform::make_key(platform::kScanF1, 0));
    EXPECT_EQ(get_key(), 0);
}

TEST_F(InputTest, AWaitWakesForKeysAndDeadlinesOnly) {
    host->type_local("z", 50 * 1000);
    EXPECT_EQ(get_key(), 'z');
    EXPECT_LE(host->waits, 2);
    host->waits = 0;
    const int64_t start = host->clock_.ms;
    EXPECT_EQ(get_key(), kKeyIdle);
    EXPECT_LE(host->waits, 5);  // a minute at most per sleep
    EXPECT_GT(host->clock_.ms - start, 181 * 1000 - 1000);
    EXPECT_LT(host->clock_.ms - start, 182 * 1000);
}

TEST_F(InputTest, TheSleepEndsForTheTimeWarning) {
    remote(600);
    host->type_local("a", 150 * 1000);
    EXPECT_EQ(get_key(), 'a');
    const int64_t start = host->clock_.ms;
    EXPECT_EQ(get_key(), kKeyTimeWarning);  // past 300 s of 600, before the idle limit
    EXPECT_GT(host->clock_.ms - start, 150 * 1000);
    EXPECT_LT(host->clock_.ms - start, 152 * 1000);
}

TEST_F(InputTest, LeavingTimesAtTheEndsOfTheRange) {
    remote(0);
    terminal_state().callerInfo.timeToLeave = INT32_MAX;  // the largest time a drop file can give
    host->type_local("k", 90 * 1000);
    EXPECT_EQ(get_key(), 'k');
    terminal_state().callerInfo.timeToLeave = INT32_MIN;
    EXPECT_EQ(get_key(), kKeyTimeUp);
}

TEST_F(InputTest, DeleteFromTheLineIsABackspace) {
    remote(3600);
    host->type_line(
        "ab\x7f\xff"
        "c\r");  // DEL, and DEL with bit 7 set
    EXPECT_EQ(line(), "c");
    EXPECT_EQ(host->line_.sent, "ab\b \b\b \bc");
}

}  // namespace
