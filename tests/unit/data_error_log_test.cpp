/*
 * Checks what data::log_error leaves in MIRABET.ERR, on the caller's line and in the host's
 * reports, for entries that are written, shown or dropped. The tests run in a fresh casino
 * directory and read sent text, pauses and reports from the fake host. The start date and the
 * player name live outside the fixture, so they are set before a test and emptied after it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "data/data_state.h"
#include "data/error_log.h"
#include "data/player_record.h"
#include "data_support.h"
#include "support/fake_host.h"
#include "support/installed_door.h"
#include "terminal/caller_info.h"
#include "terminal/terminal_state.h"

namespace fs = std::filesystem;
using testdir::read_all;

namespace {

// The members are constructed before the constructor body runs and destroyed after the destructor
// body, so the date and the name are set and emptied while the directory and the fake host are in
// place.
class ErrorLogTest : public ::testing::Test {
  protected:
    ErrorLogTest() {
        std::strcpy(visit_records().startDate, "Dec 22 2026");
        data::set_log_player_name(casino_files(), "CASINO");
        terminal::terminal_state().callerInfo.graphicsLevel = 2;
    }
    ~ErrorLogTest() override {
        visit_records().startDate[0] = '\0';
        data::set_log_player_name(casino_files(), "");
    }
    testdir::ScopedCasinoDir dir;
    fake::ScopedFakeHost host;
};

TEST_F(ErrorLogTest, EntriesAreTwoCrLfLinesWithTheStartDateAndThePlayer) {
    EXPECT_NO_THROW(data::log_error(casino_files(), visit_records(), false,
                                    "Erreur (100) - Peut pas ouvrir la configuration. [MNT01]"));
    // The blanks that pad the name are expected in the log too, between the last letter and the CR
    // LF.
    data::set_log_player_name(casino_files(), "JEAN TREMBLAY                  ");
    std::strcpy(visit_records().startDate, "Dec 23 2026");  // the date is the one taken at start-up
    EXPECT_NO_THROW(
        data::log_error(casino_files(), visit_records(), false, "-> Entre du Editeur!"));
    EXPECT_EQ(read_all("MIRABET.ERR"),
              "Dec 22 2026   CASINO\r\n"
              "Erreur (100) - Peut pas ouvrir la configuration. [MNT01]\r\n"
              "Dec 23 2026   JEAN TREMBLAY                  \r\n"
              "-> Entre du Editeur!\r\n");
    // With the third argument false the entry goes to the file alone: nothing is shown, so no
    // pause is needed to read it.
    EXPECT_EQ(host->console_.written, "");
    EXPECT_EQ(host->waitedMs, 0);
}

TEST_F(ErrorLogTest, ControlBytesOfTheNameBecomeQuestionMarks) {
    // A BBS alias that would retitle and clear the terminal of a sysop listing the log.
    data::set_log_player_name(casino_files(), "\033]0;pris\a\033[2J\177Zo\x82");
    data::log_error(casino_files(), visit_records(), false, "-> Acces interdit a l'Editeur!");
    EXPECT_EQ(read_all("MIRABET.ERR"),
              "Dec 22 2026   ?]0;pris??[2J?Zo\x82\r\n"
              "-> Acces interdit a l'Editeur!\r\n");
}

TEST_F(ErrorLogTest, ShownEntryStaysOnRow22ForThreeSeconds) {
    terminal::terminal_state().callerInfo.comPort = 1;
    terminal::terminal_state().callerInfo.sysopSnoop = '1';
    data::log_error(casino_files(), visit_records(), true, "Erreur - Mauvais chois de jeu.\a");
    // The escape sequence counts from 1, so row 22 counted from 0 is sent as 23. The bell of the
    // message is kept on the line and in the log; only the name has its control bytes replaced.
    EXPECT_EQ(host->line_.sent, "\033[23;2HErreur - Mauvais chois de jeu.\a\r\n");
    EXPECT_GE(host->waitedMs, 2500);
    EXPECT_LE(host->waitedMs, 4000);
    EXPECT_EQ(read_all("MIRABET.ERR"),
              "Dec 22 2026   CASINO\r\nErreur - Mauvais chois de jeu.\a\r\n");
}

TEST_F(ErrorLogTest, ALogThatCannotBeOpenedDropsTheEntryWithoutShowingIt) {
    // Another writer holds the log: tried again with growing pauses for about three
    // seconds, then nothing.
    testdir::write_all("MIRABET.ERR", "old\r\n");
    {
        testdir::OtherNode node("MIRABET.ERR", data::kModeAppend);
        // Without this check a child that failed to open the log would leave it free, and the
        // entry would simply be written.
        ASSERT_TRUE(node.holds());
        data::log_error(casino_files(), visit_records(), true,
                        "Erreur (110) - Peut pas ouvrir le fichier des joueurs. [MNT01]");
    }
    EXPECT_EQ(read_all("MIRABET.ERR"), "old\r\n");
    EXPECT_GE(host->waitedMs, 3000);
    EXPECT_LE(host->waitedMs, 3200);
    EXPECT_GE(host->sleeps, 10);  // short pauses, not one long one
    // Cleared so that the zero expected below counts only the second call: a directory in place of
    // the log fails at once, without retries.
    host->waitedMs = 0;
    // A log that cannot be created.
    fs::remove("MIRABET.ERR");
    fs::create_directory("MIRABET.ERR");
    data::log_error(casino_files(), visit_records(), true,
                    "Erreur (110) - Peut pas ouvrir le fichier des joueurs. [MNT01]");
    EXPECT_EQ(host->line_.sent, "");
    EXPECT_EQ(host->console_.written, "");
    EXPECT_EQ(host->waitedMs, 0);
    // The sysop hears of both all the same, and of the lost entries with their text.
    const std::string log = (fs::current_path() / "MIRABET.ERR").string();
    // Reports add up over both calls: the first is of the held log, the second of the directory.
    // The assertion stops the test before it indexes a missing one.
    ASSERT_EQ(host->reports.size(), 2u);
    // A search from the back limited to position 0 can match only there, so this tests how the
    // report begins.
    EXPECT_EQ(host->reports[0].rfind("error 110 [MNT01]: cannot open the player file", 0), 0u);
    // The text stops inside the number, so any time from 3000 to 3099 ms matches; what follows the
    // number is checked separately below.
    EXPECT_NE(host->reports[0].find("(not in MIRABET.ERR, which cannot be written: " + log +
                                    ": held by another node writing it, still after 30"),
              std::string::npos)
        << host->reports[0];
    EXPECT_NE(host->reports[1].find("(not in MIRABET.ERR, which cannot be written: " + log +
                                    ": Is a directory; the lost entry: \"Dec 22 2026   CASINO\" "
                                    "\"Erreur (110) - Peut pas ouvrir le fichier des joueurs. "
                                    "[MNT01]\")"),
              std::string::npos)
        << host->reports[1];
    EXPECT_NE(host->reports[0].find(" ms; the lost entry: \"Dec 22 2026   CASINO\" \"Erreur (110)"),
              std::string::npos)
        << host->reports[0];
}

TEST_F(ErrorLogTest, EveryEntryIsReportedWithItsContext) {
    data::log_error(casino_files(), visit_records(), false,
                    "Erreur (236) - Peut pas trouver dans le fichier.", "/c/MIRABET.NEW: gone");
    EXPECT_EQ(read_all("MIRABET.ERR"),
              "Dec 22 2026   CASINO\r\nErreur (236) - Peut pas trouver dans le fichier.\r\n");
    ASSERT_EQ(host->reports.size(), 1u);
    // The log could be written, so the report has no note about a lost entry. The last argument of
    // the call ends it as the context.
    EXPECT_EQ(host->reports[0],
              "error 236: cannot open the new players' text MIRABET.NEW: /c/MIRABET.NEW: gone");
}

}  // namespace
