// The supervisor's files: TIMEOFFx.DOR and NAMES.DOR read, POINTSx.DOR written, and
// MONITOR1.EXE started in place of the casino.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "bbs/bbs_info.h"
#include "bbs/bbs_state.h"
#include "bbs/monitor.h"
#include "bbs_fixtures.h"
#include "support/installed_door.h"
#include "terminal/caller_info.h"
#include "terminal/terminal_state.h"

using namespace bbs;

namespace {

using bbsfix::caller;
using bbsfix::kNoon;
using bbsfix::supervisor;

// A 64-byte NAMES.DOR record, the rest filled with NULs. A name over 64 characters would lengthen
// it and shift the records behind it.
std::string names_record(const std::string& name) {
    std::string record(64, '\0');
    record.replace(0, name.size(), name);
    return record;
}

// The supervisor's state is shared by the whole program, so it is put back before and after each
// test; a monitorPresent left at 1 would change what the next test does.
class MonitorTest : public bbsfix::BbsDirTest {
  protected:
    MonitorTest() { bbsfix::reset_monitor(); }
    ~MonitorTest() override { bbsfix::reset_monitor(); }
    // Writes three records into the directory, making it first if needed. The third name is longer
    // than the 31 characters that a caller's name holds.
    void names_dor(const std::filesystem::path& where) {
        std::filesystem::create_directories(where);
        bbsfix::write_all(where / "NAMES.DOR", names_record("FIRST CALLER") +
                                                   names_record("JEAN TREMBLAY") +
                                                   names_record(std::string(40, 'L')));
    }
};

TEST_F(MonitorTest, TimeoffFileFillsTheCaller) {
    // Without TIMEOFF2.DOR the read fails and the supervisor still counts as absent.
    EXPECT_EQ(bbsfix::error_of(read_monitor_timeoff(caller(), supervisor(), 2)), 232);
    EXPECT_EQ(supervisor_state().monitorPresent, 0);
    write_here("TIMEOFF2.DOR", "50400\r\n2\r\n9\r\n9\r\n8\r\n2\r\nMON\\ rest\r\nnote\r\n");
    EXPECT_EQ(bbsfix::error_of(read_monitor_timeoff(caller(), supervisor(), 2)), 0);
    EXPECT_EQ(supervisor_state().monitorPresent, 1);
    EXPECT_EQ(supervisor_state().namesRecord, 2);
    EXPECT_STREQ(supervisor_state().namesDirectory, "MON\\");
    EXPECT_EQ(terminal::terminal_state().callerInfo.timeEntered, kNoon);
    // 50400 is 14:00, later than the clock's noon, so it is taken as a time of today.
    EXPECT_EQ(terminal::terminal_state().callerInfo.timeToLeave, 50400);
    EXPECT_EQ(terminal::terminal_state().callerInfo.lineFeedNulls, 8);
    EXPECT_EQ(terminal::terminal_state().callerInfo.graphicsLevel, 2);
    // The file gives no time of logging on, so the field keeps its 0.
    EXPECT_EQ(terminal::terminal_state().callerInfo.timeLoggedOn, 0);
}

TEST_F(MonitorTest, TimeEndingTomorrow) {
    // At 23:00 the clock is at 82800. A leaving time of 3600 has already passed today, so it means
    // tomorrow: 86400 + 3600 = 90000.
    host->set_time(2026, 12, 22, 23, 0, 0);
    write_here("timeoff1.dor", "3600\n");
    EXPECT_EQ(bbsfix::error_of(read_monitor_timeoff(caller(), supervisor(), 1)), 0);
    EXPECT_EQ(terminal::terminal_state().callerInfo.timeToLeave, 90000);
    EXPECT_EQ(supervisor_state().namesRecord, -1);  // only line 1
    // A file of one line names no record, and asking for record -1 must fail rather than seek
    // before the start.
    EXPECT_EQ(bbsfix::error_of(read_monitor_name(supervisor(),
                                                 terminal::terminal_state().callerInfo.callerName,
                                                 supervisor_state().namesRecord)),
              233);
}

TEST_F(MonitorTest, NamesDorRecords) {
    // Marks the buffer, to show that a failed read leaves it alone.
    char name[32] = "unchanged";
    const platform::Result<void> none = read_monitor_name(supervisor(), name, 1);
    ASSERT_FALSE(none);  // no supervisor
    EXPECT_EQ(none.failure().number, 233);
    EXPECT_EQ(none.failure().detail, "no supervisor's TIMEOFFx.DOR was read");
    EXPECT_STREQ(name, "unchanged");
    names_dor(dir.path() / "MON");
    // Three ways to write the same directory. The last one also needs a search without regard to
    // case, because the directory on disk is MON.
    for (const char* line7 : {"MON", "MON\\", "mon\\   comment"}) {
        write_here("TIMEOFF1.DOR", std::string("50400\r\n2\r\n0\r\n0\r\n0\r\n2\r\n") + line7 +
                                       "\r\n" + std::string(300, 'z') + "\r\n");
        ASSERT_EQ(bbsfix::error_of(read_monitor_timeoff(caller(), supervisor(), 1)), 0);
        ASSERT_EQ(bbsfix::error_of(read_monitor_name(supervisor(), name, 2)), 0) << line7;
        EXPECT_STREQ(name, "JEAN TREMBLAY                  ");
    }
    // The 40 letters of the record are cut to the 31 of the field.
    ASSERT_EQ(bbsfix::error_of(read_monitor_name(supervisor(), name, 3)), 0);
    EXPECT_EQ(std::string(name), std::string(31, 'L'));
    // Three records are 192 bytes, and record 4 would start right there.
    EXPECT_EQ(bbsfix::error_of(read_monitor_name(supervisor(), name, 4)), 233);  // past the end
    // Records are numbered from 1, so 0 and -1 name none.
    EXPECT_EQ(bbsfix::error_of(read_monitor_name(supervisor(), name, 0)), 233);
    EXPECT_EQ(bbsfix::error_of(read_monitor_name(supervisor(), name, -1)), 233);
    // NAMES.DOR in the current directory when line 7 is empty.
    write_here("TIMEOFF1.DOR", "50400\r\n1\r\n0\r\n0\r\n0\r\n2\r\n\r\n");
    ASSERT_EQ(bbsfix::error_of(read_monitor_timeoff(caller(), supervisor(), 1)), 0);
    // MON still holds a good NAMES.DOR, so this failure proves that the old directory is no longer
    // used.
    EXPECT_EQ(bbsfix::error_of(read_monitor_name(supervisor(), name, 1)), 233);
    names_dor(dir.path());
    EXPECT_EQ(bbsfix::error_of(read_monitor_name(supervisor(), name, 1)), 0);
    EXPECT_STREQ(name, "FIRST CALLER                   ");
}

TEST_F(MonitorTest, DispatchThroughTheSupervisor) {
    write_here("NODES.BBS", "COM1\r\nCOM2\r\n");
    // With an empty BBS directory the supervisor's files are read and the type GAP plays no part.
    // The port is already set when this fails, so NODES.BBS comes first.
    EXPECT_EQ(bbsfix::error_of(bbsfix::read_bbs(2, "", "GAP")), 232);
    EXPECT_EQ(terminal::terminal_state().callerInfo.comPort, 2);
    write_here("TIMEOFF2.DOR", "50400\r\n5\r\n0\r\n0\r\n0\r\n2\r\nMON\r\n");
    names_dor(dir.path() / "MON");
    // TIMEOFF2.DOR is found now, but it asks for record 5 of three.
    EXPECT_EQ(bbsfix::error_of(bbsfix::read_bbs(2, "", "GAP")), 233);
    write_here("TIMEOFF2.DOR", "50400\r\n2\r\n0\r\n0\r\n0\r\n2\r\nMON\r\n");
    fake::reset_terminal_state();
    // Null pointers for directory and type must work as an empty directory does.
    ASSERT_EQ(bbsfix::error_of(bbsfix::read_bbs(2, nullptr, nullptr)), 0);
    EXPECT_EQ(std::string(terminal::terminal_state().callerInfo.callerName),
              "JEAN TREMBLAY                  ");
    // The supervisor's files hold no security level.
    EXPECT_EQ(terminal::terminal_state().callerInfo.securityLevel, 0);
    EXPECT_EQ(terminal::terminal_state().callerInfo.timeToLeave, 50400);
    EXPECT_EQ(terminal::terminal_state().callerInfo.nodeNumber, 2);
    EXPECT_EQ(host->console_.clears, 0);
}

TEST_F(MonitorTest, PointsFile) {
    supervisor().node = 4;
    // Without a supervisor nothing is written; both spellings are checked because the file could
    // be made under either.
    write_monitor_points(supervisor(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "POINTS4.DOR"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "points4.dor"));
    supervisor_state().monitorPresent = 1;
    // A file already there under small letters is to be reused, and emptied first: its old text is
    // longer and would otherwise show behind the new.
    write_here("points4.dor", "old contents that are longer than the new ones\r\n");
    // 13 x 3600 + 30 x 60 + 5 = 48605, the first line expected below.
    host->set_time(2026, 12, 22, 13, 30, 5);
    write_monitor_points(supervisor(), 0);
    EXPECT_EQ(bbsfix::read_all(dir.path() / "points4.dor"), "48605\r\n0\r\n");
}

void write_program(const std::filesystem::path& path) {
    // The script prints each argument followed by a bar, so the file shows both how many it got
    // and where each ends. It writes to the current directory, which is the test's own.
    bbsfix::write_all(path, "#!/bin/sh\nprintf '%s|' \"$@\" > args.txt\n");
    ::chmod(path.c_str(), 0755);
}

// Runs start_monitor for the node in a child; its exit status, or 100 when start_monitor
// came back.
int start_in_child(int node) {
    // Set before the fork, so that the child starts with its own copy of it.
    supervisor().node = static_cast<int16_t>(node);
    // A successful start replaces the whole process, which would end the test program; a child is
    // given up instead.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // If this comes back, the child leaves by _exit, so it neither runs the remaining tests
        // nor removes the directory its parent still uses.
        start_monitor(casino_files(), visit_records(), supervisor());
        ::_exit(100);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // -1 stands for a child killed by a signal, so a crash is not taken for an exit status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(MonitorTest, StartReplacesTheProgram) {
    write_program(dir.path() / "MONITOR1.EXE");
    // No supervisor: nothing started.
    supervisor().node = 3;
    // Having nothing to start counts as success. It is called without a child because it returns
    // before it replaces anything.
    EXPECT_TRUE(start_monitor(casino_files(), visit_records(), supervisor()));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "args.txt"));
    supervisor_state().monitorPresent = 1;
    // 0 is the script's own status; 100 would mean that it never ran.
    EXPECT_EQ(start_in_child(3), 0);
    EXPECT_EQ(bbsfix::read_all(dir.path() / "args.txt"), "3|");
}

TEST_F(MonitorTest, StartFindsTheProgramInAnyCase) {
    // Set in the parent, and seen by the child because the fork copies it.
    supervisor_state().monitorPresent = 1;
    write_program(dir.path() / "monitor1.exe");
    EXPECT_EQ(start_in_child(12), 0);
    EXPECT_EQ(bbsfix::read_all(dir.path() / "args.txt"), "12|");
}

TEST_F(MonitorTest, AProgramOthersCanWriteIsNotRun) {
    supervisor_state().monitorPresent = 1;
    write_program(dir.path() / "MONITOR1.EXE");
    // An empty text means no objection: with mode 0755 only the owner can write.
    EXPECT_EQ(monitor_program_refusal(), "");
    ::chmod((dir.path() / "MONITOR1.EXE").c_str(), 0777);
    const std::string why = monitor_program_refusal();
    // The refusal must tell the sysop the file, its mode and its owner, and the command that puts
    // it right.
    EXPECT_NE(why.find("MONITOR1.EXE (mode 0777, owner "), std::string::npos) << why;
    EXPECT_NE(why.find(": it is not run; run chmod go-w "), std::string::npos) << why;
    EXPECT_EQ(start_in_child(3), 100);  // start_monitor came back
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "args.txt"));
    // The child wrote this log, but both processes share the directory, so the parent can read it.
    EXPECT_NE(bbsfix::read_all(dir.path() / "MIRABET.ERR")
                  .find("Erreur (254) - Le moniteur MONITOR1.EXE n'est pas sur.\r\n"),
              std::string::npos);
}

TEST_F(MonitorTest, FailedStartReturns) {
    supervisor_state().monitorPresent = 1;
    supervisor().node = 3;
    // There is no program yet, so this can be called without a child. One that could run would
    // replace the test program here.
    EXPECT_FALSE(start_monitor(casino_files(), visit_records(), supervisor()));
    // The file exists but lacks the right to execute, which is a failure too and must return.
    bbsfix::write_all(dir.path() / "MONITOR1.EXE", "not a program");  // not executable
    EXPECT_FALSE(start_monitor(casino_files(), visit_records(), supervisor()));
}

}  // namespace
