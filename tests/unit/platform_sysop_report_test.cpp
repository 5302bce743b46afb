// Where the sysop's report goes (never onto the caller's line), what the file checks say
// without changing anything, and a write the file system takes only in part, undone.
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/dos_file.h"
#include "platform/sysop_log.h"
#include "platform/sysop_report.h"
#include "support/swapped_stderr.h"
#include "support/temp_dir.h"

namespace {

using testio::SwappedStderr;

TEST(SysopReport, StandardErrorOnTheCallersLineIsLeftAlone) {
    int line[2], other[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, line), 0);
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, other), 0);
    const std::string setting = "fd:" + std::to_string(line[0]);
    ::setenv("MIRABET_COM3", setting.c_str(), 1);
    {
        SwappedStderr swap(line[0]);
        EXPECT_TRUE(platform::stderr_reaches_the_caller());
    }
    {
        SwappedStderr swap(other[0]);
        EXPECT_FALSE(platform::stderr_reaches_the_caller());
    }
    ::unsetenv("MIRABET_COM3");
    for (int fd : {line[0], line[1], other[0], other[1]}) ::close(fd);
}

TEST(SysopReport, StandardErrorThatIsTheOpenedLineOrDoorSocketFdIsLeftAlone) {
    int line[2], other[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, line), 0);
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, other), 0);
    {
        SwappedStderr swap(line[0]);
        EXPECT_FALSE(platform::stderr_reaches_the_caller());
        platform::set_caller_line_fd(line[0]);  // the door opened it as the caller's line
        EXPECT_TRUE(platform::stderr_reaches_the_caller());
        platform::set_caller_line_fd(-1);
        const std::string fd = std::to_string(line[0]);
        ::setenv("DOOR_SOCKET_FD", fd.c_str(), 1);
        EXPECT_TRUE(platform::stderr_reaches_the_caller());
        ::unsetenv("DOOR_SOCKET_FD");
    }
    {
        SwappedStderr swap(other[0]);
        platform::set_caller_line_fd(line[0]);
        EXPECT_FALSE(platform::stderr_reaches_the_caller());
        platform::set_caller_line_fd(-1);
    }
    for (int fd : {line[0], line[1], other[0], other[1]}) ::close(fd);
}

TEST(SysopReport, ReportLinesAreAppendedToTheReportFile) {
    testfs::ScopedDir dir;
    platform::set_report_file("MIRABET.CHK");
    std::string failure;
    EXPECT_TRUE(platform::append_to_report_file("one\n", failure));
    EXPECT_TRUE(platform::append_to_report_file("two\n", failure));
    EXPECT_EQ(testfs::read_all("MIRABET.CHK"), "one\ntwo\n");
    platform::set_report_file("NOPE/MIRABET.CHK");
    EXPECT_FALSE(platform::append_to_report_file("three\n", failure));
    EXPECT_EQ(failure, "No such file or directory");
    platform::set_report_file("");
    EXPECT_TRUE(platform::append_to_report_file("four\n", failure));  // none set: nothing
    EXPECT_EQ(testfs::read_all("MIRABET.CHK"), "one\ntwo\n");
}

// In a folder of its own: a relative path is matched against what the current folder holds.
TEST(SysopReport, PathsHaveOneSeparator) {
    testfs::ScopedDir dir;
    EXPECT_EQ(platform::resolve_dos_path("/nowhere/node1/\\DOOR32.SYS"),
              "/nowhere/node1/DOOR32.SYS");
    EXPECT_EQ(platform::resolve_dos_path("BBS\\\\NODE1\\"), "BBS/NODE1/");
    std::filesystem::create_directory("node1");
    testfs::write_all("node1/DOOR32.SYS", "x");
    EXPECT_EQ(platform::resolve_dos_path("node1//DOOR32.SYS"), "node1/DOOR32.SYS");  // it exists
}

TEST(SysopReport, WriteChecksChangeNothing) {
    testfs::ScopedDir dir;
    testfs::write_all("CSPLAYER.DAT", "abc");
    EXPECT_EQ(platform::write_failure("CSPLAYER.DAT"), "");
    EXPECT_EQ(testfs::read_all("CSPLAYER.DAT"), "abc");  // not cut, not appended to
    EXPECT_EQ(platform::write_failure("MIRABET.ERR"), "");
    EXPECT_FALSE(std::filesystem::exists("MIRABET.ERR"));  // not created
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ(platform::write_failure("NOPE\\BULLET", true),
              cwd + "/NOPE/BULLET cannot be created: " + cwd + "/NOPE/: No such file or directory");
    std::filesystem::create_directory("ADIR");
    EXPECT_EQ(platform::write_failure("ADIR"), cwd + "/ADIR: Is a directory");
}

// A write refused by the rights says what gives it back: a file or folder of this user's
// own is made writable (another user's is given back with chown: the whole-program tests
// of a casino made by root show it).
TEST(SysopReport, ARefusedWriteSaysWhatMendsIt) {
    testfs::ScopedDir dir;
    testfs::write_all("CSPLAYER.DAT", "abc");
    ::chmod("CSPLAYER.DAT", 0444);
    std::filesystem::create_directory("BBS");
    ::chmod("BBS", 0555);
    const std::string cwd = std::filesystem::current_path().string();
    const struct passwd* me = ::getpwuid(::geteuid());
    ASSERT_NE(me, nullptr);
    const std::string user = me->pw_name;
    EXPECT_EQ(platform::permission_mend("CSPLAYER.DAT", EACCES),
              "; it is " + user + "'s own, mode 0444: chmod u+w " + cwd + "/CSPLAYER.DAT");
    EXPECT_EQ(platform::permission_mend("BBS/", EACCES),
              "; it is " + user + "'s own, mode 0555: chmod u+wx " + cwd + "/BBS");
    // Another error, or nothing there to look at: nothing is said.
    EXPECT_EQ(platform::permission_mend("CSPLAYER.DAT", ENOSPC), "");
    EXPECT_EQ(platform::permission_mend("NOPE", EACCES), "");
    ::chmod("BBS", 0755);
}

TEST(SysopReport, OutsideBytesArePrintable) {
    EXPECT_EQ(platform::printable("C:\\BBS\\"), "C:\\BBS\\");
    EXPECT_EQ(platform::printable("a\x1b[2J\xff"), "a\\x1B[2J\\xFF");
    EXPECT_EQ(platform::printable("abcdef", 3), "abc...");
}

// In a child under a 200-byte file size limit: a 136-byte record written at 136 reaches the
// limit in its middle. The file keeps its old length and bytes.
TEST(DosFileWrite, AWriteTakenInPartIsUndone) {
    testfs::ScopedDir dir;
    const std::string old(136, 'o');
    testfs::write_all("CSPLAYER.DAT", old + std::string(10, 't'));
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {200, 200};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        platform::OpenRequest request;
        request.write = true;
        platform::OpenError error;
        platform::FileHandle handle = platform::open_handle("CSPLAYER.DAT", request, error);
        auto file = platform::DosFile::attach(handle, "r+b");
        if (!file || !file->seek(136)) ::_exit(2);
        const std::string record(136, 'n');
        size_t written = file->write(record.data(), record.size());
        ::_exit(written == 0 && platform::last_file_error() == EFBIG ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(testfs::read_all("CSPLAYER.DAT"), old + std::string(10, 't'));
}

}  // namespace
