/*
 * Opens, reads, locks, writes and closes the information file and the players' file in a small
 * casino directory, and compares their bytes afterwards. Player records are 136 bytes, with slot n
 * at (n - 1) * 136. Access follows one order: open_casino_files, a read that selects the record, a
 * lock for shared changes, the write, then close_casino_files, which can save the visitor. The
 * flag passed to reads and locks decides whether a failure throws DataFatalError or just returns
 * false. Other nodes are played by second handles on the same files.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "data/casino_config.h"
#include "data/casino_files.h"
#include "data/data_state.h"
#include "data/error_log.h"
#include "data_support.h"
#include "support/fake_host.h"
#include "support/installed_door.h"

using namespace data;

namespace fs = std::filesystem;
using testdir::bytes_of;
using testdir::OtherNode;
using testdir::read_all;
using testdir::write_all;

namespace {

// The length is given because a plain literal would lose the final NUL, and the file holds 12
// bytes: 11 for the date and the NUL.
const std::string kInfo("Jan 15 1989\0", 12);

PlayerRecord player(int16_t slot, const char* name, int32_t money) {
    PlayerRecord r;
    r.recordNumber = slot;
    // Pads the name with blanks to 31, as the field is stored.
    std::snprintf(r.name, sizeof r.name, "%-31s", name);
    std::snprintf(r.nickname, sizeof r.nickname, "nick%d", slot);
    std::strcpy(r.lastPlayDate, "Dec 21 2026");
    r.money = money;
    r.pauseIndex = 1;
    r.spareWord = 1;
    return r;
}

// The entry as logged now: the start-up date and the name the log was given, then the message.
std::string log_entry(const std::string& message) {
    // Uses the name the log holds at the time of the call, so build the entry after the operation
    // that logs it.
    return std::string("Dec 22 2026   ") + casino_files().logPlayerName + "\r\n" + message + "\r\n";
}

class CasinoFilesTest : public ::testing::Test {
  protected:
    // Sets up a directory that opens without an error: five configuration lines, a whole
    // information record and two whole players. The tail of 50 bytes makes the players' file 322
    // bytes long, which lets tests tell a partial record from a missing one.
    CasinoFilesTest() {
        std::strcpy(visit_records().startDate, "Dec 22 2026");
        reset_player();
        write_all("MIRABET.CFG", "BBS\r\nDOC\r\nBULL\r\nSYSOP\r\npw\r\n");
        write_all("CSINFO.DAT", kInfo);
        // Two records and a trailing part of a third.
        players = bytes_of(player(1, "JEAN TREMBLAY", 10000)) +
                  bytes_of(player(2, "MARIE ROY", 250)) + std::string(50, 'Z');
        write_all("CSPLAYER.DAT", players);
    }
    ~CasinoFilesTest() override {
        // Closes without saving, so the end of a test never writes a player. The records are reset
        // only after the files are closed.
        close_casino_files(casino_files(), visit_records(), false, "TEST0");
        close_shared(casino_files().infoFile);
        close_shared(casino_files().playerFile);
        reset_player();
        visit_records().editedPlayer = PlayerRecord();
        visit_records().editedRecord = 0;
        casino_files().casinoInfo = CasinoInfo();
        visit_records().startDate[0] = '\0';
    }
    void reset_player() {
        visit_records().currentPlayer = PlayerRecord();
        set_log_player_name(casino_files(), "CASINO");
        // Record 0 stands for no player: a close that is asked to save then writes nothing.
        visit_records().currentRecord = 0;
    }
    // Runs `op`, which must end on a fatal error with `message` shown and logged.
    void expect_fatal(const std::function<void()>& op, const std::string& message) {
        SCOPED_TRACE(message);
        // Clears what earlier steps logged, because the log must equal this one entry. Several
        // fatal errors can then be checked in one test.
        std::remove("MIRABET.ERR");
        host->console_.written.clear();
        EXPECT_THROW(op(), DataFatalError);  // once: the run ends there
        EXPECT_EQ(read_all("MIRABET.ERR"), log_entry(message));
        EXPECT_NE(host->console_.written.find(message), std::string::npos);
    }

    // Declared first, so it exists before the constructor writes its files and goes last.
    testdir::ScopedCasinoDir dir;
    fake::ScopedFakeHost host;
    // The first content of CSPLAYER.DAT. Tests edit a copy of it to get the expected file, so a
    // stray change in other slots is seen too.
    std::string players;
};

TEST_F(CasinoFilesTest, OpenReadsTheConfigurationAndTheInformation) {
    EXPECT_NO_THROW(open_casino_files(casino_files(), visit_records(), "MNT01"));
    EXPECT_STREQ(casino_files().casinoInfo.lastMaintenanceDate, "Jan 15 1989");
    EXPECT_STREQ(casino_files().casinoConfig.editorPassword, "pw");
    // The states these tests meet are 0 for closed, 1 for open and 2 for open under the lock.
    EXPECT_EQ(casino_files().infoFile.state, 1);
    EXPECT_EQ(casino_files().playerFile.state, 1);
    EXPECT_STREQ(casino_files().playerFile.path, "CSPLAYER.DAT");
    // With nothing to save, the close still reports success.
    EXPECT_TRUE(close_casino_files(casino_files(), visit_records(), false, "CAS05"));
    EXPECT_EQ(casino_files().infoFile.state, 0);
    EXPECT_EQ(casino_files().playerFile.state, 0);
    EXPECT_FALSE(fs::exists("MIRABET.ERR"));
}

TEST_F(CasinoFilesTest, AScanEndsAtTheLastWholeRecordWithoutATrace) {
    open_casino_files(casino_files(), visit_records(), "MNT01");
    int found = 0;
    // With false, a failed read returns instead of ending the run, which lets a scan use it as its
    // end. Slots 1 and 2 are whole; slot 3 has only 50 of its 136 bytes.
    for (int n = 1; read_player(casino_files(), visit_records(), false, n, "MNT04"); ++n) {
        ++found;
        EXPECT_EQ(visit_records().currentRecord, n);
        EXPECT_EQ(visit_records().currentPlayer.recordNumber, n);
    }
    EXPECT_EQ(found, 2);
    // The failed read of slot 3 leaves no record selected, so a later close cannot save the old
    // player by mistake.
    EXPECT_EQ(visit_records().currentRecord, 0);
    EXPECT_STREQ(visit_records().currentPlayer.nickname, "nick2");  // a failed read changes nothing
    // The edited player has its own record number, which follows the same rule as the visitor's.
    for (int n = 1; read_edited_player(casino_files(), visit_records(), false, n, "MNT06"); ++n)
        EXPECT_EQ(visit_records().editedRecord, n);
    EXPECT_EQ(visit_records().editedRecord, 0);
    // Slot 0 comes before the first record, and 40000 is more than a 16-bit signed number holds.
    // Both are quiet refusals here.
    EXPECT_FALSE(read_player(casino_files(), visit_records(), false, 0, "MNT04"));
    EXPECT_FALSE(read_player(casino_files(), visit_records(), false, 40000, "MNT04"));
    EXPECT_FALSE(fs::exists("MIRABET.ERR"));
    EXPECT_EQ(host->console_.written, "");
}

TEST_F(CasinoFilesTest, TheVisitorIsWrittenBackWholeAtItsSlot) {
    open_casino_files(casino_files(), visit_records(), "MNT01");
    ASSERT_TRUE(read_player(casino_files(), visit_records(), true, 2, "MNT05"));
    // A negative amount has to survive the write like any other.
    visit_records().currentPlayer.money = -5;
    visit_records().currentPlayer.visitsToday = 7;
    close_casino_files(casino_files(), visit_records(), true, "CAS01");
    std::string expected = players;
    // Slot 2 starts at (2 - 1) * 136 = 136. The first record and the tail around it must stay as
    // they were.
    expected.replace(136, 136, bytes_of(visit_records().currentPlayer));
    EXPECT_EQ(read_all("CSPLAYER.DAT"), expected);

    // A new slot past the end takes the place of the trailing part.
    open_casino_files(casino_files(), visit_records(), "MNT01");
    visit_records().currentPlayer = player(3, "NOUVEAU", 10000);
    // Selects the slot by hand, as no read can do it for a record that does not exist yet.
    set_current_player(visit_records(), 3);
    close_casino_files(casino_files(), visit_records(), true, "CAS01");
    // Slot 3 starts at 2 * 136 = 272. Its 136 bytes replace the 50 of the tail, so the file grows
    // from 322 to 408 bytes.
    expected.replace(272, 50, bytes_of(visit_records().currentPlayer));
    EXPECT_EQ(read_all("CSPLAYER.DAT"), expected);

    // What the casino wrote reads back byte for byte.
    open_casino_files(casino_files(), visit_records(), "CAS02");
    ASSERT_TRUE(read_player(casino_files(), visit_records(), true, 3, "CAS04"));
    EXPECT_EQ(bytes_of(visit_records().currentPlayer), expected.substr(272, 136));
    EXPECT_FALSE(fs::exists("MIRABET.ERR"));
}

TEST_F(CasinoFilesTest, ClosingWithoutAPlayerOrWithoutSaveWritesNothing) {
    open_casino_files(casino_files(), visit_records(), "MNT01");
    close_casino_files(casino_files(), visit_records(), true, "CAS06");  // currentRecord 0
    open_casino_files(casino_files(), visit_records(), "MNT01");
    read_player(casino_files(), visit_records(), false, 1, "MNT04");
    // This change is in memory only: the close below is told not to save, so the file must not get
    // it.
    visit_records().currentPlayer.money = 1;
    close_casino_files(casino_files(), visit_records(), false, "CAS05");
    EXPECT_EQ(read_all("CSPLAYER.DAT"), players);
    // Closing again is harmless even when a save is asked for, and counts as a success.
    EXPECT_TRUE(close_casino_files(casino_files(), visit_records(), true,
                                   "CAS01"));  // nothing open any more
}

TEST_F(CasinoFilesTest, EditedPlayerIsWrittenUnderTheLock) {
    open_casino_files(casino_files(), visit_records(), "MNT01");
    ASSERT_TRUE(read_edited_player(casino_files(), visit_records(), true, 1, "EDT01"));
    visit_records().editedPlayer.money = 123;
    // The lock comes before the write. Without it the file is open for reading only and the write
    // ends on a fatal error, as FatalErrors checks.
    ASSERT_TRUE(lock_edited_player(casino_files(), visit_records(), true, "EDT07"));
    EXPECT_EQ(casino_files().playerFile.state, 2);
    {
        // A second writer is refused while the lock is held. The block ends this handle before the
        // write.
        OtherNode other("CSPLAYER.DAT", kModeUpdate);
        EXPECT_FALSE(other.holds());
    }
    EXPECT_NO_THROW(write_edited_player(casino_files(), visit_records(), "EDT08"));
    // The write also gives up the lock, and the file stays open for further reads.
    EXPECT_EQ(casino_files().playerFile.state, 1);
    std::string expected = players;
    expected.replace(0, 136, bytes_of(visit_records().editedPlayer));
    EXPECT_EQ(read_all("CSPLAYER.DAT"), expected);
}

TEST_F(CasinoFilesTest, LockCasinoInfoReadsTheInformationAgainUnderTheLock) {
    open_casino_files(casino_files(), visit_records(), "MNT01");
    ASSERT_STREQ(casino_files().casinoInfo.lastMaintenanceDate, "Jan 15 1989");
    // Another node ran the maintenance since this one opened the file.
    {
        // Lives only in this block, since a writer still holding the file would make the lock
        // below fail.
        SharedFile other;
        testdir::set_path(other, "CSINFO.DAT");
        ASSERT_TRUE(testdir::opened(open_shared(other, kModeUpdate, 1, 0)));
        // 12 bytes, the 11 of the date and its NUL.
        ASSERT_EQ(shared_write(other, "Dec 22 2026", 12), 12u);
    }
    ASSERT_NO_THROW(lock_casino_info(casino_files(), visit_records(), "MNT02"));
    // The date read at the opening is out of date by now. A node that trusted it could run the
    // day's maintenance a second time.
    EXPECT_STREQ(casino_files().casinoInfo.lastMaintenanceDate, "Dec 22 2026");
    EXPECT_EQ(casino_files().infoFile.state, 2);
    {
        OtherNode other("CSINFO.DAT", kModeUpdate);  // no other node may write now
        EXPECT_FALSE(other.holds());
        OtherNode reader("CSINFO.DAT", kModeRead);  // readers go on
        EXPECT_TRUE(reader.holds());
    }
    std::memcpy(casino_files().casinoInfo.lastMaintenanceDate, "Dec 23 2026", 12);
    EXPECT_NO_THROW(write_casino_info(casino_files(), visit_records(), "MNT03"));
    EXPECT_EQ(casino_files().infoFile.state, 1);
    EXPECT_EQ(read_all("CSINFO.DAT"), std::string("Dec 23 2026\0", 12));
    // State 1 again means that another node can take the file for writing.
    OtherNode other("CSINFO.DAT", kModeUpdate);
    EXPECT_TRUE(other.holds());
}

TEST_F(CasinoFilesTest, AWriterOnAnotherNodeMakesTheWritesFail) {
    open_casino_files(casino_files(), visit_records(), "MNT01");
    {
        // Holds the information file for this block only. The failed lock is fatal and leaves the
        // file closed.
        OtherNode node("CSINFO.DAT", kModeUpdate);
        ASSERT_TRUE(node.holds());
        expect_fatal([] { lock_casino_info(casino_files(), visit_records(), "MNT02"); },
                     "Erreur (116) - Peut pas acceder a l'information general. [MNT02]");
        EXPECT_EQ(casino_files().infoFile.state, 0);
    }
    read_player(casino_files(), visit_records(), false, 1, "MNT04");
    visit_records().currentPlayer.money = 99999;
    // Held to the end of the test, so every later attempt to write players fails, while opening
    // and reading go on working.
    OtherNode node("CSPLAYER.DAT", kModeUpdate);
    ASSERT_TRUE(node.holds());
    expect_fatal([] { lock_edited_player(casino_files(), visit_records(), true, "EDT05"); },
                 "Erreur (130) - Peut pas acceder au fichier des joueurs. [EDT05]");

    // The files are opened again after the fatal error, to try the same lock with the quiet flag.
    open_casino_files(casino_files(), visit_records(), "CAS02");
    read_edited_player(casino_files(), visit_records(), false, 2, "MNT07");
    // With false, the refusal is returned to the caller. It also drops the selected record and
    // closes the players' file.
    EXPECT_FALSE(lock_edited_player(casino_files(), visit_records(), false, "MNT08"));
    EXPECT_EQ(visit_records().editedRecord, 0);
    EXPECT_EQ(casino_files().playerFile.state, 0);

    // The end of a visit logs the failure only, and the visit's result is not saved.
    open_casino_files(casino_files(), visit_records(), "CAS02");
    read_player(casino_files(), visit_records(), false, 1, "MNT04");
    visit_records().currentPlayer.money = 99999;
    // Leaves the log empty, so the entry compared below can only be the close's.
    std::remove("MIRABET.ERR");
    host->console_.written.clear();
    // Starts as true, so that the false expected below must come from the call.
    bool saved = true;
    EXPECT_NO_THROW(
        saved = close_casino_files(casino_files(), visit_records(), true, "CAS01"));  // not fatal
    EXPECT_FALSE(saved);                                        // not saved
    EXPECT_EQ(read_all("MIRABET.ERR"),
              log_entry("Erreur (111) - Peut pas acceder au fichier des joueurs. [CAS01]"));
    EXPECT_EQ(host->console_.written, "");
    EXPECT_EQ(casino_files().playerFile.state, 0);
    // Neither the fatal attempts nor the failed save changed a byte, so 99999 never reached the
    // file.
    EXPECT_EQ(read_all("CSPLAYER.DAT"), players);
}

TEST_F(CasinoFilesTest, FatalErrors) {
    // Opening goes through the information file before the players' file. Each step repairs the
    // fault before it, or the same error would come again.
    fs::remove("CSINFO.DAT");
    expect_fatal([] { open_casino_files(casino_files(), visit_records(), "MNT01"); },
                 "Erreur (108) - Peut pas ouvrir le fichier d'information. [MNT01]");
    // 6 bytes of the 12: the file opens but cannot be read whole, hence 109 and not 108.
    write_all("CSINFO.DAT", "Jan 15");
    expect_fatal([] { open_casino_files(casino_files(), visit_records(), "MNT01"); },
                 "Erreur (109) - Peut pas lire le fichier d'information. [MNT01]");
    write_all("CSINFO.DAT", kInfo);
    // Renamed instead of removed, to put the same bytes back afterwards.
    fs::rename("CSPLAYER.DAT", "OTHER.DAT");
    expect_fatal([] { open_casino_files(casino_files(), visit_records(), "MNT01"); },
                 "Erreur (110) - Peut pas ouvrir le fichier des joueurs. [MNT01]");
    fs::rename("OTHER.DAT", "CSPLAYER.DAT");

    open_casino_files(casino_files(), visit_records(), "MNT01");
    // Slots below 1 have no place in the file and "cannot be found" (121). Slot 3 has a place but
    // only 50 bytes, so it "cannot be read" (122). The edited player has the same pair, 128 and
    // 129.
    expect_fatal([] { read_player(casino_files(), visit_records(), true, 0, "MNT05"); },
                 "Erreur (121) - Peut pas trouver le record 0 des joueurs. [MNT05]");
    expect_fatal([] { read_player(casino_files(), visit_records(), true, 3, "MNT05"); },
                 "Erreur (122) - Peut pas lire le record 3 des joueurs. [MNT05]");
    expect_fatal([] { read_edited_player(casino_files(), visit_records(), true, -1, "EDT02"); },
                 "Erreur (128) - Peut pas trouver le record -1 des joueurs. [EDT02]");
    expect_fatal([] { read_edited_player(casino_files(), visit_records(), true, 9, "EDT01"); },
                 "Erreur (129) - Peut pas lire le record 9 des joueurs. [EDT01]");

    // Writes without the lock: the read-only file refuses them.
    visit_records().editedRecord = 2;
    expect_fatal([] { write_edited_player(casino_files(), visit_records(), "EDT08"); },
                 "Erreur (134) - Peut pas ecrire le record 2 des joueurs. [EDT08]");
    // Slot 0 fails while looking for the place, before the write itself, so the number is 133
    // instead of 134.
    visit_records().editedRecord = 0;
    expect_fatal([] { write_edited_player(casino_files(), visit_records(), "EDT06"); },
                 "Erreur (133) - Peut pas trouver le record 0 des joueurs. [EDT06]");
    expect_fatal([] { write_casino_info(casino_files(), visit_records(), "MNT03"); },
                 "Erreur (120) - Peut pas ecrire l'information general du record. [MNT03]");
    EXPECT_EQ(read_all("CSINFO.DAT"), kInfo);
    EXPECT_EQ(read_all("CSPLAYER.DAT"), players);

    // On a closed file the write fails a step earlier: 119 for the place, where the open read-only
    // file gave 120 for the write.
    close_casino_files(casino_files(), visit_records(), false, "CAS05");
    expect_fatal([] { write_casino_info(casino_files(), visit_records(), "MNT03"); },
                 "Erreur (119) - Peut pas trouver l'information generaldu record. [MNT03]");
    open_casino_files(casino_files(), visit_records(), "MNT01");
    // Cut short after the opening, so the failure comes from the lock's own second read of the
    // file.
    write_all("CSINFO.DAT", "Jan");
    expect_fatal([] { lock_casino_info(casino_files(), visit_records(), "MNT02"); },
                 "Erreur (118) - Peut pas lire l'information general du record. [MNT02]");
}

TEST_F(CasinoFilesTest, OtherNonFatalSaveFailures) {
    open_casino_files(casino_files(), visit_records(), "MNT01");
    // Not 0, so the close does try to save, and finds no place for it. The failure is logged and
    // does not end the run.
    set_current_player(visit_records(), -1);
    EXPECT_NO_THROW(
        close_casino_files(casino_files(), visit_records(), true, "CAS06"));  // not fatal
    EXPECT_EQ(read_all("MIRABET.ERR"),
              log_entry("Erreur (112) - Peut pas trouver le record -1 des joueurs. [CAS06]"));
    EXPECT_EQ(read_all("CSPLAYER.DAT"), players);
}

TEST(CasinoFilesFatalExit, AFatalErrorEndsTheRunWithoutSaving) {
    // Needs no casino directory, so it does without the fixture.
    fake::ScopedFakeHost host;
    EXPECT_THROW(data_fatal_exit(), DataFatalError);
}

}  // namespace
