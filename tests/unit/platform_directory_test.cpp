#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/directory.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

platform::Directory open_here() {
    std::string error;
    platform::Directory dir = platform::Directory::open(fs::current_path().string(), error);
    if (!dir.valid()) ADD_FAILURE() << error;
    return dir;
}

std::vector<std::string> names_of(const platform::Directory& dir) {
    std::vector<std::string> names;
    int err = 0;
    EXPECT_TRUE(dir.names(names, err)) << err;
    std::sort(names.begin(), names.end());
    return names;
}

// A folder outside the one written into, with the sysop's file, and links to both.
struct Planted {
    Planted() {
        fs::create_directory("outside");
        testfs::write_all("outside/own.txt", "the sysop's own");
        fs::create_directory("box");
        fs::create_directory_symlink("../outside", "box/linked");
        fs::create_symlink("../outside/own.txt", "box/file.mls");
    }
    static std::string own() { return testfs::read_all("outside/own.txt"); }
};

TEST(Directory, OwnFolderRefusesALinkAFileAndAnotherUsersFolder) {
    testfs::ScopedDir here;
    Planted planted;
    testfs::write_all("box/plain", "x");
    platform::Directory top = open_here();
    std::string error;
    platform::Directory box = platform::Directory::open("box", error);
    ASSERT_TRUE(box.valid()) << error;
    struct Case {
        const char* name;
        bool create;
        int err;
    };
    const Case cases[] = {
        {"linked", true, ELOOP},  // a link to a folder: never entered, even to create
        {"plain", true, ENOTDIR},
        {"missing", false, ENOENT},
    };
    for (const Case& c : cases) {
        int err = 0;
        platform::Directory d = box.open_own_folder(c.name, c.create, 0755, err);
        EXPECT_FALSE(d.valid()) << c.name;
        EXPECT_EQ(err, c.err) << c.name;
    }
    int err = 0;
    platform::Directory made = box.open_own_folder("made", true, 0755, err);
    ASSERT_TRUE(made.valid()) << err;
    EXPECT_EQ(made.path(), "box/made");
    if (geteuid() == 0) {
        ASSERT_EQ(chown("box/made", 65534, 65534), 0);
        platform::Directory other = box.open_own_folder("made", true, 0755, err);
        EXPECT_FALSE(other.valid());
        EXPECT_EQ(err, EPERM);
    }
    EXPECT_EQ(names_of(platform::Directory::open("outside", error)),
              std::vector<std::string>{"own.txt"});
}

TEST(Directory, NothingIsWrittenOrRemovedThroughALink) {
    testfs::ScopedDir here;
    Planted planted;
    std::string error;
    platform::Directory box = platform::Directory::open("box", error);
    ASSERT_TRUE(box.valid()) << error;

    EXPECT_EQ(box.write_whole("file.mls", "new", 3), ELOOP);
    EXPECT_LT(box.create_new("file.mls", 0644), 0);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(box.create_whole("file.mls", "new", 3, 0644), EEXIST);
    EXPECT_LT(box.open_for_reading("file.mls"), 0);
    EXPECT_EQ(errno, ELOOP);
    EXPECT_EQ(box.remove_own_file("file.mls"), ELOOP);
    EXPECT_EQ(box.remove_own_file("linked"), ELOOP);
    EXPECT_EQ(Planted::own(), "the sysop's own");
    EXPECT_TRUE(fs::is_symlink("box/file.mls"));

    // Moving a file onto the link's name replaces the link, never its target.
    platform::Directory top = open_here();
    ASSERT_EQ(top.write_and_move("sent", 4, 0644, box, "file.mls"), 0);
    EXPECT_FALSE(fs::is_symlink("box/file.mls"));
    EXPECT_EQ(testfs::read_all("box/file.mls"), std::string("sent", 4));
    EXPECT_EQ(Planted::own(), "the sysop's own");
    // No temporary file is left where it was made.
    EXPECT_EQ(names_of(top), (std::vector<std::string>{"box", "outside"}));
}

TEST(Directory, WriteWholeReplacesAPlainFileAndKeepsItsMode) {
    testfs::ScopedDir here;
    platform::Directory top = open_here();
    ASSERT_EQ(top.write_whole("state.json", "one", 3), 0);
    ASSERT_EQ(chmod("state.json", 0640), 0);
    ASSERT_EQ(top.write_whole("state.json", "two!", 4), 0);
    EXPECT_EQ(testfs::read_all("state.json"), "two!");
    struct stat st;
    ASSERT_EQ(stat("state.json", &st), 0);
    EXPECT_EQ(st.st_mode & 07777u, 0640u);
    fs::create_directory("folder");
    EXPECT_EQ(top.write_whole("folder", "x", 1), EISDIR);
    // Made once, then left as it is.
    EXPECT_EQ(top.create_whole("style.css", "a", 1, 0644), 0);
    EXPECT_EQ(top.create_whole("style.css", "b", 1, 0644), EEXIST);
    EXPECT_EQ(testfs::read_all("style.css"), "a");
    EXPECT_EQ(names_of(top), (std::vector<std::string>{"folder", "state.json", "style.css"}));
}

TEST(Directory, RemovesAndMovesOnlyTheFileThatWasRead) {
    testfs::ScopedDir here;
    fs::create_directory("inbox");
    fs::create_directory("bad");
    testfs::write_all("inbox/a.mls", "first");
    std::string error;
    platform::Directory inbox = platform::Directory::open("inbox", error);
    platform::Directory bad = platform::Directory::open("bad", error);
    struct stat read = {};
    ASSERT_TRUE(inbox.status("a.mls", read));
    // Replaced meanwhile under the same name: neither moved nor removed.
    testfs::write_all("inbox/b.mls", "second");
    fs::rename("inbox/b.mls", "inbox/a.mls");
    EXPECT_EQ(inbox.move_if_same("a.mls", read.st_dev, read.st_ino, bad, "x.mls"), ESTALE);
    EXPECT_EQ(inbox.remove_if_same("a.mls", read.st_dev, read.st_ino), ESTALE);
    EXPECT_EQ(testfs::read_all("inbox/a.mls"), "second");
    // The file read is moved, never over a name that is taken.
    ASSERT_TRUE(inbox.status("a.mls", read));
    testfs::write_all("bad/x.mls", "kept");
    EXPECT_EQ(inbox.move_if_same("a.mls", read.st_dev, read.st_ino, bad, "x.mls"), EEXIST);
    EXPECT_EQ(inbox.move_if_same("a.mls", read.st_dev, read.st_ino, bad, "y.mls"), 0);
    EXPECT_EQ(testfs::read_all("bad/x.mls"), "kept");
    EXPECT_EQ(testfs::read_all("bad/y.mls"), "second");
    EXPECT_EQ(bad.remove_own_file("y.mls"), 0);
    EXPECT_EQ(bad.remove_own_file("y.mls"), ENOENT);
}

TEST(Directory, TemporaryNamesOfAPrefix) {
    const std::pair<const char*, bool> cases[] = {
        {".LEAGUE.HTML.a1B2c3", true}, {".LEAGUE.Xyz123", true}, {"LEAGUE.HTML.a1B2c3", false},
        {".LEAGUE.HTML", false},       {".LEAGUE.HTML.a1B2c", false},
        {".OTHER.HTML.a1B2c3", false}, {".LEAGUE.HTML.a1B-c3", false},
    };
    for (const auto& [name, temporary] : cases)
        EXPECT_EQ(platform::Directory::is_temporary_name_of(name, "LEAGUE"), temporary) << name;
}

}  // namespace
