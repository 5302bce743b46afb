// Line input from any bytes the caller or the sysop sends (bit 7 set, escape sequences, NUL
// bytes, long runs, backspaces), and the key wait with the caller's time anywhere in 32 bits.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "fuzz_mutate.h"
#include "support/fake_host.h"
#include "terminal/caller_info.h"
#include "terminal/input.h"
#include "terminal/terminal_state.h"
#include "terminal/time_routines.h"

using namespace terminal;

namespace {

class FuzzInputTest : public ::testing::Test {
  protected:
    void remote() {
        terminal_state().callerInfo.comPort = 1;
        terminal_state().callerInfo.sysopSnoop = '1';
        terminal_state().callerInfo.timeEntered = seconds_now();
        terminal_state().callerInfo.timeLoggedOn = terminal_state().callerInfo.timeEntered;
        terminal_state().callerInfo.timeToLeave = terminal_state().callerInfo.timeEntered + 3600;
    }
    // Reads one line into a buffer of exactly 81 bytes, with guards on both sides.
    void read_guarded_line() {
        struct {
            char before[16];
            char buffer[81];
            char after[16];
        } g;
        std::memset(&g, 0x5A, sizeof g);
        get_line(g.buffer);
        for (char c : g.before) ASSERT_EQ(c, 0x5A);
        for (char c : g.after) ASSERT_EQ(c, 0x5A);
        const size_t length = strnlen(g.buffer, sizeof g.buffer);
        ASSERT_LT(length, sizeof g.buffer);
        ASSERT_LE(length, 80u);
    }
    fake::ScopedFakeHost host;
};

TEST_F(FuzzInputTest, AnyBytesFromTheLine) {
    remote();
    fuzz::Mutator m(51);
    const std::string base = "Jean Tremblay\r";
    int lines = 0;
    for (const std::string& bytes : m.variants(base, 1500)) {
        host->line_.input.clear();
        host->console_.keys.clear();
        host->type_line(bytes + "\r", 1);
        // Read until the bytes are used up (several lines, or one event).
        for (int k = 0; k < 200 && !host->line_.input.empty(); ++k) {
            read_guarded_line();
            if (HasFatalFailure()) return;
            ++lines;
        }
        terminal_state().timeWarningPending = 1;
        remote();
    }
    EXPECT_GT(lines, 1500);
}

TEST_F(FuzzInputTest, AnyKeysFromTheLocalKeyboard) {
    fuzz::Mutator m(52);
    for (int round = 0; round < 600; ++round) {
        host->console_.keys.clear();
        const int count = int(m.below(200));
        for (int i = 0; i < count; ++i) host->press_local(uint16_t(m.below(65536)), 1);
        host->press_local('\r', 1);
        read_guarded_line();
        if (HasFatalFailure()) return;
    }
}

// The end of the caller's time at the ends of 32 bits: a drop file giving all the time
// there is, or a file whose end lies before any clock reading.
TEST_F(FuzzInputTest, CallerTimeAtTheLimitsOf32Bits) {
    const int32_t kMax = std::numeric_limits<int32_t>::max();
    const int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        int32_t toLeave;
        int expected;
    };
    const Case cases[] = {
        {kMax, 'a'},      {kMax - 299, 'a'}, {kMin, kKeyTimeUp}, {kMin + 299, kKeyTimeUp},
        {-1, kKeyTimeUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toLeave);
        remote();
        terminal_state().timeWarningPending = 1;
        terminal_state().callerInfo.timeToLeave = c.toLeave;
        host->line_.input.clear();
        host->type_line("a", 5000);
        EXPECT_EQ(get_key(), c.expected);
        check_time_left();
    }
}

}  // namespace
