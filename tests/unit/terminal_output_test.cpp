#include <gtest/gtest.h>

#include "support/fake_host.h"
#include "terminal/caller_info.h"
#include "terminal/output.h"
#include "terminal/terminal_state.h"

using namespace terminal;

namespace {

class OutputTest : public ::testing::Test {
  protected:
    void remote(char snoop = '1') {
        terminal_state().callerInfo.comPort = 1;
        terminal_state().callerInfo.sysopSnoop = snoop;
    }
    fake::ScopedFakeHost host;
};

TEST_F(OutputTest, LocalModeShowsEverythingAndSendsNothing) {
    put_string("ab\a");
    EXPECT_EQ(host->console_.written, "ab\a");
    EXPECT_EQ(host->line_.sent, "");
}

TEST_F(OutputTest, RemoteCallerGetsEverythingTheBellOnlyThere) {
    remote('1');
    put_string("x\ay");
    EXPECT_EQ(host->line_.sent, "x\ay");
    EXPECT_EQ(host->console_.written, "xy");
}

TEST_F(OutputTest, WithoutSnoopTheLocalScreenGetsNothing) {
    remote('0');
    terminal_state().lineCounter = 5;
    set_status_line("status", 15, 6);
    draw_status_line();
    put_string("a\nb\n");
    EXPECT_EQ(host->line_.sent, "a\nb\n");
    EXPECT_EQ(host->console_.written, "");
    EXPECT_EQ(terminal_state().lineCounter, 5);
    EXPECT_EQ(host->console_.statusCells, std::string(80, ' '));
}

TEST_F(OutputTest, BackspaceErasesOnBothSides) {
    remote();
    put_char(8);
    EXPECT_EQ(host->line_.sent, "\b \b");
    EXPECT_EQ(host->console_.written, "\b \b");
}

TEST_F(OutputTest, UpperCaseOnlyFoldsLettersOnly) {
    remote();
    terminal_state().callerInfo.upperCaseOnly = 1;
    put_string("az09\xC4{");
    EXPECT_EQ(host->line_.sent, "AZ09\xC4{");
    EXPECT_EQ(host->console_.written, "AZ09\xC4{");
}

TEST_F(OutputTest, UpperCaseOnlyKeepsTheLettersOfSequences) {
    remote();
    terminal_state().callerInfo.upperCaseOnly = 1;
    terminal_state().callerInfo.graphicsLevel = 2;
    put_string("\033[0mbon\033[1;33mjour\033");
    put_string("7x");  // a two-byte sequence, then text
    goto_xy(0, 0);
    put_string("ok");
    const std::string expected = "\033[0mBON\033[1;33mJOUR\0337X\033[1;1HOK";
    EXPECT_EQ(host->line_.sent, expected);
    EXPECT_EQ(host->console_.written, expected);
    // A sequence left unfinished (a caller's Escape echoed in a chat) ends at its letter.
    host->line_.sent.clear();
    put_string("\033[ab");
    EXPECT_EQ(host->line_.sent, "\033[aB");
}

TEST_F(OutputTest, LineFeedNullsGoToTheLineOnly) {
    remote();
    terminal_state().callerInfo.lineFeedNulls = 8;
    clear_screen();  // no ANSI: CR and 25 line feeds
    std::string expected = "\r";
    for (int i = 0; i < 25; ++i) expected += "\n" + std::string(8, '\0');
    EXPECT_EQ(host->line_.sent, expected);
    EXPECT_EQ(host->console_.written, "\r" + std::string(25, '\n'));
}

TEST_F(OutputTest, GotoNeedsAnsi) {
    EXPECT_EQ(goto_xy(0, 0), 1);
    EXPECT_EQ(host->console_.written, "");
    terminal_state().callerInfo.graphicsLevel = 2;
    EXPECT_EQ(goto_xy(0, 0), 0);
    EXPECT_EQ(terminal_state().lineCounter, 0);
    goto_xy(79, 21);
    EXPECT_EQ(host->console_.written, "\033[1;1H\033[22;80H");
    EXPECT_EQ(terminal_state().lineCounter, 21);
}

TEST_F(OutputTest, TwentyFourthLineFeedScrollsTheWindow) {
    terminal_state().callerInfo.graphicsLevel = 2;
    clear_screen();
    EXPECT_EQ(terminal_state().lineCounter, 0);
    for (int i = 0; i < 23; ++i) put_char('\n');
    EXPECT_EQ(terminal_state().lineCounter, 23);
    EXPECT_EQ(host->console_.scrolls, 0);
    put_char('\n');
    EXPECT_EQ(terminal_state().lineCounter, 23);
    EXPECT_EQ(host->console_.scrolls, 1);
    EXPECT_EQ(host->console_.cursorCol, 0);
    EXPECT_EQ(host->console_.cursorRow, 23);
}

TEST_F(OutputTest, FirstLineFeedBeforeAnyClearScrolls) {
    put_char('\n');
    EXPECT_EQ(host->console_.scrolls, 1);
    EXPECT_EQ(terminal_state().lineCounter, 23);
}

TEST_F(OutputTest, StatusBarFillsRow24AndCursorStaysInWindow) {
    std::string text(80, 'S');
    set_status_line(text.c_str(), 15, 6);
    EXPECT_EQ(terminal_state().statusAttribute, 0x6F);
    host->console_.set_cursor(10, 24);
    draw_status_line();
    EXPECT_EQ(host->console_.statusCells, text);
    EXPECT_EQ(host->console_.cursorCol, 10);
    EXPECT_EQ(host->console_.cursorRow, 23);
}

TEST_F(OutputTest, ShortStatusTextKeepsTheCellsBehindIt) {
    set_status_line(std::string(80, 'A').c_str(), 15, 6);
    set_status_line("BB", 15, 6);
    draw_status_line();
    EXPECT_EQ(host->console_.statusCells, "BB " + std::string(77, 'A'));
}

TEST_F(OutputTest, AnsiClearSendsSequenceAndRedrawsStatus) {
    remote();
    terminal_state().callerInfo.graphicsLevel = 2;
    set_status_line("bar", 15, 6);
    clear_screen();
    EXPECT_EQ(host->line_.sent, "\033[2J\033[H");
    EXPECT_EQ(host->console_.statusCells.substr(0, 3), "bar");
    clear_to_eol();
    EXPECT_EQ(host->line_.sent, "\033[2J\033[H\033[K");
}

TEST_F(OutputTest, AnsiClearPutsTheLocalCursorHomeAndPlainTextHasNoControl) {
    remote();
    terminal_state().callerInfo.graphicsLevel = 2;
    host->console_.set_cursor(40, 23);
    terminal_state().lineCounter = 17;
    clear_screen();
    EXPECT_EQ(terminal_state().lineCounter, 0);
    EXPECT_EQ(host->console_.cursorCol, 0);
    EXPECT_EQ(host->console_.cursorRow, 0);
    terminal_state().callerInfo.graphicsLevel = 0;
    host->line_.sent.clear();
    clear_to_eol();
    EXPECT_EQ(goto_xy(5, 5), 1);
    EXPECT_EQ(terminal_state().lineCounter, 0);
    put_char(-60);  // a line-drawing character held in a signed char
    EXPECT_EQ(host->line_.sent, "\xC4");
}

TEST_F(OutputTest, LostCarrierDiscardsOutput) {
    remote();
    put_string("a");
    host->drop_carrier(0);
    put_string("bc");
    EXPECT_EQ(host->line_.sent, "a");
    EXPECT_EQ(host->console_.written, "abc");
}

TEST_F(OutputTest, LocalStringNeverReachesTheCaller) {
    remote();
    local_string("SysOp");
    EXPECT_EQ(host->line_.sent, "");
    EXPECT_EQ(host->console_.written, "SysOp");
}

}  // namespace
