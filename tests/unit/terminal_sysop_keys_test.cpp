/*
 * Drives handle_sysop_key, get_key and sysop_chat against a fake host and checks which bytes reach
 * the sysop's console, which go down the caller's line, and what becomes of the caller's flags and
 * times. A test fills the shared terminal_state(), mostly through remote(), queues keys on the
 * host, and then either hands a key straight to handle_sysop_key or lets get_key fetch it. A chat
 * runs to its end inside that one call, so its closing Escape, or the loss of one side, has to be
 * queued beforehand. Time is the host's clock, which lets the tests compare times exactly.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/console.h"
#include "support/fake_host.h"
#include "terminal/caller_info.h"
#include "terminal/input.h"
#include "terminal/output.h"
#include "terminal/sysop_keys.h"
#include "terminal/terminal_state.h"
#include "terminal/time_routines.h"

using namespace terminal;

namespace {

using platform::make_key;

// Character 0 marks a key that has nothing but a scan code. The keypad digits share scan codes
// with the arrows, so the 0 is what tells the two apart.
uint16_t fkey(uint8_t scan) {
    return make_key(scan, 0);
}

const std::string kGreeting = "\r\nHi this is your SysOp. Sorry to break in and chat...\r\n";
const std::string kFarewell = "\r\nReturning to program...\r\n\r\n";
// Steps back, blanks the character and steps back again, since a backspace alone moves the cursor
// without wiping anything.
const std::string kErase = "\b \b";

class SysopKeysTest : public ::testing::Test {
  protected:
    // terminal_state() outlives the single test, and a chatActive left set would make the next F10
    // count as pressed inside a chat.
    void SetUp() override { terminal_state().chatActive = 0; }
    void TearDown() override { terminal_state().chatActive = 0; }

    // A remote caller who has used `used` seconds of `allowed`.
    void remote(int32_t allowed, int32_t used = 0) {
        terminal_state().callerInfo.comPort = 1;
        terminal_state().callerInfo.graphicsLevel = 2;
        terminal_state().callerInfo.sysopSnoop = '1';
        terminal_state().callerInfo.sysopAnnoy = '0';
        terminal_state().callerInfo.sysopAvailable = '0';
        // The log-on is put in the past instead of moving the clock: remote(2700, 2100) gives a
        // log-on 2100 seconds ago and a timeToLeave 600 seconds ahead.
        terminal_state().callerInfo.timeEntered = seconds_now() - used;
        terminal_state().callerInfo.timeLoggedOn = terminal_state().callerInfo.timeEntered;
        terminal_state().callerInfo.timeToLeave =
            terminal_state().callerInfo.timeLoggedOn + allowed;
    }
    // A reference to the console's own buffer, so a test can clear it between two steps and then
    // compare just the newer output.
    std::string& local() { return host->console_.written; }
    std::string& sent() { return host->line_.sent; }
    // What the caller received after the chat greeting.
    std::string chat_text() {
        size_t at = sent().find(kGreeting);
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void. The return
        // below must therefore handle npos itself, as npos plus the greeting's length would wrap
        // round to a wrong offset.
        EXPECT_NE(at, std::string::npos);
        return at == std::string::npos ? "" : sent().substr(at + kGreeting.size());
    }

    // Built before SetUp runs and destroyed after TearDown, so the fake is in place for the whole
    // test.
    fake::ScopedFakeHost host;
};

struct FlagCase {
    // Becomes the end of the test's name, so it must be unique within the list and made of letters
    // and digits.
    const char* name;
    uint8_t scan;
    // A pointer to the member lets one test body serve both the F4 and the F6 flag.
    char CallerInfo::*flag;
    char before;
    const char* message;
};

class SysopFlagKeyTest : public SysopKeysTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(SysopFlagKeyTest, TogglesWithALocalOnlyMessage) {
    const FlagCase& c = GetParam();
    remote(3600);
    terminal_state().callerInfo.*c.flag = c.before;
    EXPECT_EQ(handle_sysop_key(fkey(c.scan)), 0);
    // Only '1' counts as on. A '0' and a zero byte that was never set both turn into '1', which
    // the AnnoyFromUnset case relies on.
    EXPECT_EQ(terminal_state().callerInfo.*c.flag, c.before == '1' ? '0' : '1');
    EXPECT_EQ(local(), c.message);
    EXPECT_EQ(sent(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SysopFlagKeyTest,
    ::testing::Values(FlagCase{"AnnoyOff", platform::kScanF4, &CallerInfo::sysopAnnoy, '1',
                               "\r\nSysOp annoy disabled...\r\n"},
                      FlagCase{"AnnoyOn", platform::kScanF4, &CallerInfo::sysopAnnoy, '0',
                               "\r\nSysOp annoy enabled...\r\n"},
                      FlagCase{"AnnoyFromUnset", platform::kScanF4, &CallerInfo::sysopAnnoy, 0,
                               "\r\nSysOp annoy enabled...\r\n"},
                      FlagCase{"AvailOff", platform::kScanF6, &CallerInfo::sysopAvailable, '1',
                               "\r\nSysOp avail disabled...\r\n"},
                      FlagCase{"AvailOn", platform::kScanF6, &CallerInfo::sysopAvailable, '0',
                               "\r\nSysOp avail enabled...\r\n"}),
    [](const ::testing::TestParamInfo<FlagCase>& p) { return p.param.name; });

// remote() starts both flags at '0', so '1' at the end proves that the keys acted, although with
// snoop off the console shows no message.
TEST_F(SysopKeysTest, FlagKeysWorkUnseenWhileNotSnooping) {
    remote(3600);
    terminal_state().callerInfo.sysopSnoop = '0';
    handle_sysop_key(fkey(platform::kScanF4));
    handle_sysop_key(fkey(platform::kScanF6));
    EXPECT_EQ(terminal_state().callerInfo.sysopAnnoy, '1');
    EXPECT_EQ(terminal_state().callerInfo.sysopAvailable, '1');
    EXPECT_EQ(local(), "");
}

TEST_F(SysopKeysTest, SnoopOffBlanksTheScreenAndOnShowsTheStatusBar) {
    remote(3600);
    set_status_line("Status of the caller", 15, 6);
    EXPECT_EQ(handle_sysop_key(fkey(platform::kScanF9)), 0);
    EXPECT_EQ(terminal_state().callerInfo.sysopSnoop, '0');
    // The blanking also empties the fake console's buffer, which is why the message for switching
    // off can't be found below.
    EXPECT_EQ(host->console_.clears, 1);
    EXPECT_EQ(local(), "");  // the message went before the blanking
    EXPECT_FALSE(host->console_.cursorVisible);

    EXPECT_EQ(handle_sysop_key(fkey(platform::kScanF9)), 0);
    EXPECT_EQ(terminal_state().callerInfo.sysopSnoop, '1');
    EXPECT_EQ(local(), "\r\nSysOp snoop enabled...\r\n");
    // The text is 20 characters long. The rest of the bar is not looked at.
    EXPECT_EQ(host->console_.statusCells.substr(0, 20), "Status of the caller");
    // The background goes in the high four bits and the foreground in the low four: 6 * 16 + 15 =
    // 0x6F, from the 15 and 6 given to set_status_line.
    EXPECT_EQ(host->console_.statusAttr, 0x6F);
    EXPECT_TRUE(host->console_.cursorVisible);
    EXPECT_EQ(sent(), "");
}

TEST_F(SysopKeysTest, AltF1EndsTheCallersTimeAtTheNextSecond) {
    remote(3600);
    EXPECT_EQ(handle_sysop_key(fkey(platform::kScanAltF1)), 0);
    // The time to leave is set to this very second, not to one already past. That is why get_key
    // first gives the warning and reports the time as up on the next call.
    EXPECT_EQ(terminal_state().callerInfo.timeToLeave, seconds_now());
    EXPECT_EQ(local(), "\rUser aborted...\r\n");
    EXPECT_EQ(get_key(), kKeyTimeWarning);  // still pending in this second
    EXPECT_EQ(get_key(), kKeyTimeUp);
    EXPECT_EQ(sent(), "");
}

TEST_F(SysopKeysTest, ArrowsGiveAndTakeAMinute) {
    remote(45 * 60, 35 * 60);  // 10 minutes left of 45
    int32_t leave = terminal_state().callerInfo.timeToLeave;
    EXPECT_EQ(handle_sysop_key(fkey(platform::kScanRight)), 0);
    // The first number is the minutes left, the one in brackets the whole allowance: 600 + 60
    // seconds left make 11, and 2700 + 60 seconds since log-on make 46.
    EXPECT_EQ(local(), "\rUser time = 11 [46].\r\n");
    EXPECT_EQ(terminal_state().callerInfo.timeToLeave, leave + 60);
    local().clear();
    EXPECT_EQ(handle_sysop_key(fkey(platform::kScanLeft)), 0);
    // Taking time away shows the whole allowance and not the minutes left: 2760 - 60 = 2700
    // seconds, so 45, although 10 minutes remain.
    EXPECT_EQ(local(), "\rUser time = 45...\r\n");
    EXPECT_EQ(terminal_state().callerInfo.timeToLeave, leave);
    EXPECT_EQ(sent(), "");
}

TEST_F(SysopKeysTest, MinutesLeftCountAcrossMidnight) {
    host->set_time(2026, 12, 22, 23, 50, 0);
    // Must come before the second set_time, because remote() reads the clock to fix the log-on
    // time.
    remote(30 * 60);                        // logged on at 23:50, 30 minutes
    host->set_time(2026, 12, 23, 0, 5, 0);  // 15 minutes used
    handle_sysop_key(fkey(platform::kScanRight));
    // Of 1800 seconds 900 are used, so 900 + 60 leave 16 minutes, and the allowance is 1860
    // seconds or 31 minutes. This needs a seconds count that runs on over the change of date.
    EXPECT_EQ(local(), "\rUser time = 16 [31].\r\n");
}

TEST_F(SysopKeysTest, TakingTimeBelowNowEndsTheVisit) {
    remote(60, 30);
    // 30 seconds remain and 60 are taken, which puts the time to leave 30 seconds in the past. The
    // wait below therefore reports the time as up at once, without the warning that Alt-F1 gives
    // first.
    handle_sysop_key(fkey(platform::kScanLeft));
    EXPECT_EQ(local(), "\rUser time = 0...\r\n");
    EXPECT_EQ(get_key(), kKeyTimeUp);
}

TEST_F(SysopKeysTest, AllTheTimeThereIsStaysAllTheTimeThereIs) {
    // A drop file may give the largest time a field holds; a minute more, or a chat, must
    // not wrap it round into a time that is up.
    remote(3600);
    const int32_t most = std::numeric_limits<int32_t>::max();
    // A log-on time below zero makes the span up to the largest time too big for 32 bits, so the
    // bracketed minutes come out right only if the subtraction is done in a wider type.
    terminal_state().callerInfo.timeLoggedOn = -100000;
    terminal_state().callerInfo.timeToLeave = most;
    handle_sysop_key(fkey(platform::kScanRight));
    EXPECT_EQ(terminal_state().callerInfo.timeToLeave, most);
    // The message is still printed when no minute could be added. The expected numbers are worked
    // out in 64 bits for the reason given above.
    EXPECT_EQ(local(), "\rUser time = " + std::to_string((int64_t(most) - seconds_now()) / 60) +
                           " [" + std::to_string((int64_t(most) + 100000) / 60) + "].\r\n");
    host->press_local(fake::kEsc, 60 * 1000);
    // F10 goes directly to the handler here, which runs the chat and returns 0 once the queued
    // Escape has ended it.
    EXPECT_EQ(handle_sysop_key(fkey(platform::kScanF10)), 0);  // a chat of a minute
    EXPECT_EQ(terminal_state().callerInfo.timeToLeave, most);
    // The two times move independently: the log-on still shifts by the 60 seconds of the chat
    // while the time to leave stays at its limit.
    EXPECT_EQ(terminal_state().callerInfo.timeLoggedOn, -100000 + 60);
}

struct PlainKeyCase {
    const char* name;
    uint16_t key;
    // The character with its high bit cleared, or 0 for a function key without a sysop action.
    int16_t result;
};

class SysopPlainKeyTest : public SysopKeysTest,
                          public ::testing::WithParamInterface<PlainKeyCase> {};

TEST_P(SysopPlainKeyTest, PassesThroughWithoutAction) {
    const PlainKeyCase& c = GetParam();
    remote(3600);
    int32_t leave = terminal_state().callerInfo.timeToLeave;
    // In HighBitCleared, 0xE1 loses its top bit and comes back as 0x61, the letter a.
    EXPECT_EQ(handle_sysop_key(c.key), c.result);
    EXPECT_EQ(terminal_state().callerInfo.timeToLeave, leave);
    EXPECT_EQ(local(), "");
    EXPECT_EQ(sent(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SysopPlainKeyTest,
    ::testing::Values(PlainKeyCase{"Letter", make_key(0x1E, 'a'), 'a'},
                      PlainKeyCase{"Escape", make_key(0x01, 27), 27},
                      PlainKeyCase{"HighBitCleared", make_key(0x00, 0xE1), 0x61},
                      PlainKeyCase{"OtherFunctionKey", make_key(platform::kScanF1, 0), 0},
                      // The keypad digits share the arrows' scan codes: they are menu keys.
                      PlainKeyCase{"KeypadSix", make_key(platform::kScanRight, '6'), '6'},
                      PlainKeyCase{"KeypadFour", make_key(platform::kScanLeft, '4'), '4'}),
    [](const ::testing::TestParamInfo<PlainKeyCase>& p) { return p.param.name; });

// A comPort of 0 means there is no remote caller. Sysop keys are then swallowed with a result of 0
// and change nothing, while ordinary characters such as Escape still pass through.
TEST_F(SysopKeysTest, LocalModeHasNoSysopKeysAndNoChat) {
    terminal_state().callerInfo.comPort = 0;
    terminal_state().callerInfo.sysopAnnoy = '1';
    EXPECT_EQ(handle_sysop_key(fkey(platform::kScanF4)), 0);
    EXPECT_EQ(terminal_state().callerInfo.sysopAnnoy, '1');
    EXPECT_EQ(handle_sysop_key(make_key(0x01, 27)), 27);
    EXPECT_EQ(handle_sysop_key(fkey(platform::kScanF10)), 0);
    // The chat refuses by itself as well, so calling it without going through F10 makes no
    // difference.
    EXPECT_EQ(sysop_chat(), 0);
    EXPECT_EQ(local(), "");
}

TEST_F(SysopKeysTest, ChatFromBothSidesWithColoursUntilLocalEscape) {
    remote(3600);
    // The order of queueing is the order of the talk: type_line is the caller's side, press_local
    // and type_local are the sysop's.
    host->press_local(fkey(platform::kScanF10));
    host->type_line("hi\r");
    host->type_local("yo");
    host->press_local(fkey(platform::kScanF10));  // already chatting: nothing
    host->type_line("\033ok");                    // the caller's Escape is only echoed
    host->press_local(fake::kEsc);
    // Queued behind the Escape, so the chat must leave it in the queue for the game to read
    // afterwards.
    host->type_local("z");
    EXPECT_EQ(get_key(), 0);  // the chat ran inside the key wait
    EXPECT_EQ(terminal_state().chatActive, 0);
    // A colour code goes out when the side that types changes, not for each character: normal for
    // the caller, bold for the sysop. The caller's Return is echoed as carriage return and line
    // feed.
    EXPECT_EQ(chat_text(), "\033[0mhi\r\n\033[1myo\033[0m\033ok" + kFarewell);
    // Both sides see the same bytes, greeting and farewell included.
    EXPECT_EQ(local(), kGreeting + chat_text());
    EXPECT_EQ(host->console_.glyphs, "\033");  // the caller's Escape, shown as its glyph
    EXPECT_EQ(get_key(), 'z');                 // the interrupted wait goes on
}

TEST_F(SysopKeysTest, ChatWithoutAnsiHasNoColours) {
    remote(3600);
    terminal_state().callerInfo.graphicsLevel = 0;
    host->press_local(fkey(platform::kScanF10));
    host->type_line("a");
    host->type_local("b");
    host->press_local(fake::kEsc);
    get_key();
    // Without ANSI the two sides' characters simply follow each other, as no code may reach a
    // terminal that can't interpret it.
    EXPECT_EQ(chat_text(), "ab" + kFarewell);
}

TEST_F(SysopKeysTest, SysopKeysStillWorkInAChat) {
    remote(3600);
    host->press_local(fkey(platform::kScanF10));
    host->press_local(fkey(platform::kScanF4));
    host->press_local(fake::kEsc);
    get_key();
    EXPECT_EQ(terminal_state().callerInfo.sysopAnnoy, '1');
    EXPECT_NE(local().find("\r\nSysOp annoy enabled...\r\n"), std::string::npos);
    // The message about the flag went to the console alone. No one typed any text, so the caller
    // gets the farewell straight after the greeting.
    EXPECT_EQ(chat_text(), kFarewell);
}

TEST_F(SysopKeysTest, ChatTimeIsGivenBack) {
    remote(3600);
    int32_t loggedOn = terminal_state().callerInfo.timeLoggedOn;
    int32_t leave = terminal_state().callerInfo.timeToLeave;
    host->press_local(fkey(platform::kScanF10), 0);
    host->press_local(fake::kEsc, 300 * 1000);
    get_key();
    // Both times move by the 300 seconds of the chat, so the allowance between them stays at 3600
    // and the caller has as much time left as before it.
    EXPECT_EQ(terminal_state().callerInfo.timeLoggedOn, loggedOn + 300);
    EXPECT_EQ(terminal_state().callerInfo.timeToLeave, leave + 300);
}

TEST_F(SysopKeysTest, ChatOverMidnightCountsTheTimeAcrossIt) {
    host->set_time(2026, 12, 22, 23, 58, 0);
    remote(3600);
    int32_t leave = terminal_state().callerInfo.timeToLeave;
    host->press_local(fkey(platform::kScanF10), 0);
    // 120 seconds before midnight and 120 after it. With seconds counted from the start of the day
    // the chat would last 120 - 86280, a negative time.
    host->press_local(fake::kEsc, 240 * 1000);  // 00:02
    get_key();
    EXPECT_EQ(terminal_state().callerInfo.timeToLeave, leave + 240);
}

TEST_F(SysopKeysTest, ChatEndsWhenEitherSideIsGone) {
    struct Case {
        const char* what;
        bool lineLost;
        int want;  // the key wait the chat ran in, after it
    } cases[] = {{"the caller's line", true, kKeyCarrierLost}, {"the sysop's console", false, 'x'}};
    for (const Case& c : cases) {
        // Each case gets its own host, so keys or a lost line from one case can't affect the next.
        fake::ScopedFakeHost fresh;
        terminal_state().chatActive = 0;
        terminal_state().callerInfo.comPort = 1;
        terminal_state().callerInfo.graphicsLevel = 0;
        terminal_state().callerInfo.sysopSnoop = '1';
        // Read after the new host is in place, so that the times belong to its clock.
        terminal_state().callerInfo.timeEntered = terminal_state().callerInfo.timeLoggedOn =
            seconds_now();
        terminal_state().callerInfo.timeToLeave = terminal_state().callerInfo.timeEntered + 3600;
        fresh->press_local(fkey(platform::kScanF10), 0);
        if (c.lineLost) {
            fresh->drop_carrier(1000);
        } else {
            fresh->consoleGoneAt = fresh->clock_.ms + 1000;
            // Arrives long after the console has gone at 1000 ms. It must not be taken by the chat
            // but reach the next get_key as the game's input.
            fresh->type_line("x", 60 * 1000);
        }
        int64_t start = fresh->clock_.ms;
        EXPECT_EQ(get_key(), 0) << c.what;  // the chat ran inside this key wait
        // The loss comes at 1000 ms, so the chat has to notice it within two seconds instead of
        // waiting for a further key.
        EXPECT_LT(fresh->clock_.ms - start, 3000) << c.what;
        EXPECT_EQ(terminal_state().chatActive, 0) << c.what;
        EXPECT_NE(fresh->console_.written.find(kFarewell), std::string::npos) << c.what;
        EXPECT_EQ(get_key(), c.want) << c.what;  // the game goes on, or ends
    }
}

TEST_F(SysopKeysTest, BackspaceDropsTheLastCharacterOfTheLine) {
    remote(3600);
    terminal_state().callerInfo.graphicsLevel = 0;
    host->press_local(fkey(platform::kScanF10));
    // 80 characters typed and one taken back: the line reaches 79 one key later, and
    // the wrap comes at the blank before the last word.
    host->type_line(std::string(70, 'a') + " bcdefgh\bij");
    host->press_local(fake::kEsc);
    get_key();
    std::string expected = std::string(70, 'a') + " bcdefgh" + kErase + "ij";
    // Nine erasures take back the blank and the eight letters bcdefgij, which end the line of 70 +
    // 1 + 8 = 79 characters. The h was already gone, so it must not come back on the new line.
    for (int i = 0; i < 9; ++i) expected += kErase;
    expected += "\r\nbcdefgij" + kFarewell;
    EXPECT_EQ(chat_text(), expected);
}

TEST_F(SysopKeysTest, TheLastWordWrapsToTheNextLineOnBothScreens) {
    remote(3600);
    terminal_state().callerInfo.graphicsLevel = 0;
    host->press_local(fkey(platform::kScanF10));
    // 72 characters, a blank at position 72, then the word "abcdef" makes 79; the next
    // line then holds "abcdef" and goes on until it wraps again.
    std::string first = std::string(72, 'x') + " abcdef";
    std::string second = std::string(60, 'y') + " " + std::string(12, 'z');
    host->type_line(first + second);
    host->press_local(fake::kEsc);
    get_key();
    std::string expected = first;
    // Seven erasures: the blank and the six letters of the word that moves down.
    for (int i = 0; i < 7; ++i) expected += kErase;
    expected += "\r\nabcdef" + second;
    // The carried word counts towards the new line: 6 + 60 + 1 + 12 = 79, so the second wrap comes
    // at the last z and takes back 13 characters, the blank and twelve letters.
    for (int i = 0; i < 13; ++i) expected += kErase;
    expected += "\r\n" + std::string(12, 'z') + kFarewell;
    EXPECT_EQ(chat_text(), expected);
    EXPECT_EQ(local(), kGreeting + chat_text());
}

TEST_F(SysopKeysTest, ALineWithoutABlankBreaksAt79Characters) {
    remote(3600);
    terminal_state().callerInfo.graphicsLevel = 0;
    host->press_local(fkey(platform::kScanF10));
    // A blank at position 0 does not count as a place to wrap.
    std::string run = " " + std::string(78, 'q');
    // The 200 letters split into 79 + 79 + 42. Nothing is erased at these breaks, since no word is
    // carried over, and the Return ends the short third piece.
    host->type_line(run + std::string(200, 'r') + "\r" + "s");
    host->press_local(fake::kEsc);
    get_key();
    std::string expected = run + "\r\n" + std::string(79, 'r') + "\r\n" + std::string(79, 'r') +
                           "\r\n" + std::string(42, 'r') + "\r\n" + "s" + kFarewell;
    EXPECT_EQ(chat_text(), expected);
}

}  // namespace
