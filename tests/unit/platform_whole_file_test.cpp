#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/whole_file.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

int entries(const fs::path& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        (void)e;
        ++n;
    }
    return n;
}

unsigned mode_of(const char* path) {
    struct stat st;
    return stat(path, &st) == 0 ? unsigned(st.st_mode) & 07777u : 0u;
}

TEST(WholeFile, CreatesReplacesAndLeavesNoTemporaryFile) {
    testfs::ScopedDir dir;
    const std::string first("one\r\ntwo\r\n");
    ASSERT_EQ(platform::write_file_whole("BULLET", first.data(), first.size()), 0);
    EXPECT_EQ(testfs::read_all("BULLET"), first);

    ASSERT_EQ(chmod("BULLET", 0640), 0);
    const std::string second("three\0four", 10);  // every byte as given, NUL included
    ASSERT_EQ(platform::write_file_whole("BULLET", second.data(), second.size()), 0);
    EXPECT_EQ(testfs::read_all("BULLET"), second);
    EXPECT_EQ(mode_of("BULLET"), 0640u);
    EXPECT_EQ(entries(dir.path()), 1);

    ASSERT_EQ(platform::write_file_whole("BULLET", "", 0), 0);
    EXPECT_EQ(testfs::read_all("BULLET"), "");
}

TEST(WholeFile, FindsTheFileInAnyCaseAndThroughDosSeparators) {
    testfs::ScopedDir dir;
    fs::create_directory("bbs");
    testfs::write_all("bbs/bullet", "old");
    ASSERT_EQ(platform::write_file_whole("BBS\\BULLET", "new", 3), 0);
    EXPECT_EQ(testfs::read_all("bbs/bullet"), "new");
    EXPECT_EQ(entries("bbs"), 1);
}

TEST(WholeFile, ReplacesTheTargetOfALinkAndKeepsTheLink) {
    testfs::ScopedDir dir;
    fs::create_directory("shown");
    testfs::write_all("shown/top.txt", "old");
    fs::create_symlink("shown/top.txt", "BULLET");
    ASSERT_EQ(platform::write_file_whole("BULLET", "new", 3), 0);
    EXPECT_TRUE(fs::is_symlink("BULLET"));
    EXPECT_EQ(testfs::read_all("shown/top.txt"), "new");
}

TEST(WholeFile, AFailureLeavesTheOldFileAndNothingElse) {
    testfs::ScopedDir dir;
    EXPECT_EQ(platform::write_file_whole("missing/BULLET", "x", 1), ENOENT);
    fs::create_directory("BULLET");
    EXPECT_EQ(platform::write_file_whole("BULLET", "x", 1), EISDIR);
    EXPECT_EQ(entries(dir.path()), 1);

    testfs::write_all("KEPT", "old");
    {
        platform::TempFile temp("KEPT");
        ASSERT_GE(temp.fd(), 0);
        EXPECT_EQ(temp.write("half", 4), 0);
        EXPECT_TRUE(fs::exists(temp.path()));
    }  // never committed: removed
    EXPECT_EQ(testfs::read_all("KEPT"), "old");
    EXPECT_EQ(entries(dir.path()), 2);
}

}  // namespace
