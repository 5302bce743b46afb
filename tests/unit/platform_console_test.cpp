#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>

#include <memory>
#include <string>
#include <thread>

#include "platform/console.h"
#include "platform/signals.h"
#include "platform/tty_console.h"
#include "platform_support.h"

namespace {

using namespace platform_test;
using platform::TtyConsole;

const std::string kStart = "\033[1;24r";

class ConsoleTest : public ::testing::Test {
  protected:
    void open(bool utf8 = true) {
        platform::TtyConsoleOptions o;
        o.inFd = o.outFd = pty_.slave.get();
        o.utf8 = utf8;
        console_ = std::make_unique<TtyConsole>(o);
    }
    void write(const std::string& s) {
        for (char c : s) console_->write(uint8_t(c));
    }
    // What reached the terminal since the last call.
    std::string output() {
        console_->flush();
        return drain(pty_.master.get());
    }
    std::pair<int, int> cursor() {
        int c = -1, r = -1;
        console_->get_cursor(c, r);
        return {c, r};
    }

    Pty pty_ = open_pty();
    std::unique_ptr<TtyConsole> console_;
};

TEST_F(ConsoleTest, FirstOutputSetsTheWindowAndSequencesPassUntouched) {
    open();
    write("\033[1;31mA\033[0m\033[K\033[?7h");
    EXPECT_EQ(output(), kStart + "\033[1;31mA\033[0m\033[K");  // no private mode
    write("B");
    EXPECT_EQ(output(), "B");  // the window is set once
}

TEST_F(ConsoleTest, ClearingTheScreenHomesTheCursor) {
    open();
    write("abc\033[2J");
    EXPECT_EQ(output(), kStart + "abc\033[2J\033[H");
    EXPECT_EQ(cursor(), std::make_pair(0, 0));
}

TEST_F(ConsoleTest, Cp437AsUnicodeOnAUtf8Terminal) {
    open(true);
    write("\x01\x02\x03\x04\x05\x06\xc9\xcd\xb3\xb1 \x07\b\r\n\x82\x7f");
    EXPECT_EQ(output(), kStart +
                            "\u263A\u263B\u2665\u2666\u2663\u2660\u2554\u2550\u2502\u2592 "
                            "\a\b\r\n\u00E9\u2302");
}

TEST_F(ConsoleTest, RawBytesOnAnyOtherTerminal) {
    open(false);
    write("\x04\xc9\xcd");
    EXPECT_EQ(output(), kStart + "\x04\xc9\xcd");
}

TEST_F(ConsoleTest, StatusCellsInPcColoursLeaveTheTextStateAlone) {
    open();
    write("\033[1;33;44m");
    output();
    console_->write_cell(0, 24, 'A', 0x6F);     // white on brown
    console_->write_cell(1, 24, 0, 0x6F);       // a terminator shows as a blank
    console_->write_cell(5, 24, '\xcd', 0x14);  // red on blue
    console_->write_cell(6, 24, 'z', 0x84);     // blinking red on black
    write("x");
    EXPECT_EQ(output(),
              "\0337\033[25;1H\033[0;1;37;43mA \033[25;6H\033[0;31;44m\u2550\033[0;5;31;40mz"
              "\0338\033[0;1;33;44mx");
}

TEST_F(ConsoleTest, StatusCellsEndBeforeAFlush) {
    open();
    output();
    console_->write_cell(79, 24, 'q', 0x07);
    EXPECT_EQ(output(), kStart + "\0337\033[25;80H\033[0;37;40mq\0338\033[0m");
}

TEST_F(ConsoleTest, ATerminalOf24RowsHasNoStatusBar) {
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 80;
    ASSERT_EQ(ioctl(pty_.slave.get(), TIOCSWINSZ, &size), 0);
    open();
    write("a");
    console_->write_cell(0, 24, 'S', 0x6F);  // would cover the window's bottom line
    console_->write_cell(0, 23, 'T', 0x6F);
    EXPECT_EQ(output(), kStart + "a7[24;1H[0;1;37;43mT8[0m");
}

TEST_F(ConsoleTest, CursorIsTrackedWithoutAskingTheTerminal) {
    struct {
        std::string bytes;
        int col, row;
    } const cases[] = {
        {"abc", 3, 0},
        {"abc\r", 0, 0},
        {"ab\r\ncd", 2, 1},
        {"abc\b", 2, 0},
        {"\033[5;10H", 9, 4},
        {"\033[5;10f", 9, 4},
        {"\033[H", 0, 0},
        {"\033[25;80H", 79, 24},
        {"\033[99;99H", 79, 24},
        {"\033[10;10H\033[2A\033[3C", 12, 7},
        {"\033[10;10H\033[B\033[4D", 5, 10},
        {"\033[20;1H\033[9B", 0, 23},  // down stops at the bottom of the window
        {"\033[3;4H\033[s\033[H\033[u", 3, 2},
        {std::string(80, 'x'), 79, 0},
        {std::string(81, 'x'), 1, 1},
        {"\033[24;1H\n\n", 0, 23},  // the window scrolls, the cursor stays on its last row
        {"\033[1;31mab\033[0m", 2, 0},
        {"\x01\xc9", 2, 0},
        {"\ta", 9, 0},
    };
    for (const auto& c : cases) {
        open();
        write(c.bytes);
        EXPECT_EQ(cursor(), std::make_pair(c.col, c.row)) << c.bytes;
    }
}

TEST_F(ConsoleTest, SavedCursorIsKeptHereSoTheTerminalSlotStaysFree) {
    open();
    write("\033[3;4H\033[sab\033[u");
    EXPECT_EQ(output(), kStart + "\033[3;4Hab\033[3;4H");
}

// The terminal layer, after a line feed that takes its line counter past the window, asks
// for the cursor, scrolls the window and puts the cursor on the last row.
void line_feed_past_window(TtyConsole& c) {
    c.write('\n');
    int col, row;
    c.get_cursor(col, row);
    c.scroll_window();
    c.set_cursor(0, 23);
}

TEST_F(ConsoleTest, LineFeedOnTheLastRowHasScrolledAlready) {
    open();
    console_->set_cursor(5, 23);
    output();
    line_feed_past_window(*console_);
    EXPECT_EQ(output(), "\n\033[24;1H");  // one scroll: the terminal's own
}

TEST_F(ConsoleTest, LineFeedHigherUpScrollsTheWindowOnce) {
    open();
    console_->set_cursor(0, 10);
    output();
    line_feed_past_window(*console_);
    EXPECT_EQ(output(), "\n\0337\033[24;1H\n\0338\033[24;1H");
}

TEST_F(ConsoleTest, ScrollWithoutALineFeedScrolls) {
    open();
    console_->set_cursor(0, 23);
    console_->write('\n');
    console_->write('a');
    output();
    console_->scroll_window();
    EXPECT_EQ(output(), "\0337\033[24;1H\n\0338");
}

TEST_F(ConsoleTest, CursorShapeAndClearing) {
    open();
    write("\033[32m");
    console_->hide_cursor();
    console_->show_cursor();
    console_->clear_all();
    EXPECT_EQ(output(), kStart + "\033[32m\033[?25l\033[?25h\033[0m\033[2J\033[0;32m");
}

TEST_F(ConsoleTest, RawWhileOpenRestoredWithTheWindowAfterwards) {
    ASSERT_TRUE(canonical(pty_.slave.get()));
    open();
    EXPECT_FALSE(canonical(pty_.slave.get()));
    write("x");
    output();
    console_.reset();
    EXPECT_TRUE(canonical(pty_.slave.get()));
    EXPECT_EQ(drain(pty_.master.get()), platform::kConsoleResetSequence);
}

TEST_F(ConsoleTest, HandedOverBeforeAnotherProgramStarts) {
    open();
    write("x");
    output();
    platform::restore_terminals_before_exec();
    EXPECT_TRUE(canonical(pty_.slave.get()));
    EXPECT_EQ(drain(pty_.master.get()), platform::kConsoleResetSequence);
}

TEST_F(ConsoleTest, KeysFromTheTerminal) {
    open();
    EXPECT_FALSE(console_->key_waiting());
    write_str(pty_.master.get(), "a\r\x7f\033OP\033[D");
    poll(nullptr, 0, 20);
    const uint16_t want[] = {'a', 13, 8, platform::make_key(platform::kScanF1, 0),
                             platform::make_key(platform::kScanLeft, 0)};
    for (uint16_t k : want) {
        ASSERT_TRUE(console_->key_waiting());
        EXPECT_EQ(console_->read_key(), k);
    }
    EXPECT_FALSE(console_->key_waiting());
}

TEST_F(ConsoleTest, LoneEscapeAfterAShortWait) {
    open();
    write_str(pty_.master.get(), "\033");
    poll(nullptr, 0, 20);
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(console_->key_waiting());
    EXPECT_GE(elapsed_ms(start), TtyConsole::kEscapeWaitMs - 10);
    EXPECT_LT(elapsed_ms(start), 1000);
    EXPECT_EQ(console_->read_key(), 27);
}

TEST_F(ConsoleTest, SequenceCutAfterItsEscape) {
    open();
    write_str(pty_.master.get(), "\033");
    poll(nullptr, 0, 20);
    std::thread rest([&] {
        poll(nullptr, 0, 10);
        write_str(pty_.master.get(), "[21~");
    });
    bool waiting = console_->key_waiting();
    rest.join();
    ASSERT_TRUE(waiting);
    EXPECT_EQ(console_->read_key(), platform::make_key(platform::kScanF10, 0));
}

TEST_F(ConsoleTest, TerminalGoneMeansNoKeysAndNothingToWaitOn) {
    open();
    EXPECT_EQ(console_->wait_fd(), pty_.slave.get());
    pty_.master.reset();
    EXPECT_FALSE(console_->key_waiting());
    EXPECT_EQ(console_->wait_fd(), -1);
    write("lost");
    console_->flush();  // no error, nothing to see
}

TEST(ConsoleSignals, FatalSignalRestoresTheTerminal) {
    Pty pty = open_pty();
    int slave = pty.slave.get();
    int r = run_in_child(
        [slave](const std::function<void()>& notify) {
            platform::TtyConsoleOptions o;
            o.inFd = o.outFd = slave;
            TtyConsole c(o);
            c.write('x');
            c.flush();
            CHILD_CHECK(!canonical(slave));
            notify();
            raise(SIGTERM);
            return 2;
        },
        [](pid_t) {});
    EXPECT_EQ(r, 100 + SIGTERM);
    EXPECT_TRUE(canonical(slave));
    EXPECT_EQ(drain(pty.master.get()), kStart + "x" + platform::kConsoleResetSequence);
}

}  // namespace
