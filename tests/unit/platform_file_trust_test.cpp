#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dos_file.h"
#include "platform/file_trust.h"
#include "support/temp_dir.h"

namespace {

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Modes of a folder the test's own user owns, in the test's own group.
TEST(FileTrust, FoldersOpenToOthers) {
    testfs::ScopedDir dir;
    const std::string path = dir.path().string();
    const struct {
        unsigned mode;
        const char* mend;  // null: trusted
    } cases[] = {
        {0777, "run chmod o-w "}, {0757, "run chmod o-w "}, {0703, "run chmod o-w "},
        {01777, nullptr},         {0775, nullptr},          {0755, nullptr},
        {0700, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        const std::string why = platform::directory_open_to_others(path);
        if (c.mend == nullptr) {
            EXPECT_EQ(why, "");
            continue;
        }
        char mode[32];
        std::snprintf(mode, sizeof mode, "(mode %04o, owner ", c.mode);
        EXPECT_EQ(why.rfind(path + " " + mode, 0), 0u) << why;
        EXPECT_TRUE(has(why,
                        ") can be written by any user, who could put links there to files "
                        "of the door's user "))
            << why;
        EXPECT_TRUE(has(why, c.mend + path)) << why;
    }
    ::chmod(path.c_str(), 0700);
    EXPECT_EQ(platform::directory_open_to_others(path + "/missing"), "");
}

TEST(FileTrust, ProgramsOpenToOthers) {
    testfs::ScopedDir dir;
    const std::string here = dir.path().string();
    testfs::write_all("MONITOR1.EXE", "#!/bin/sh\n");
    const struct {
        unsigned mode;
        const char* who;  // null: may be run
    } cases[] = {
        {0755, nullptr},
        {0700, nullptr},
        {0775, "can be written by the members of its group "},
        {0757, "can be written by any user: it is not run; run chmod go-w "},
        {0777, "can be written by any user: it is not run; run chmod go-w "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_EQ(::chmod("MONITOR1.EXE", c.mode), 0);
        const std::string why = platform::program_open_to_others("./MONITOR1.EXE");
        if (c.who == nullptr) {
            EXPECT_EQ(why, "");
            continue;
        }
        EXPECT_EQ(why.rfind(here + "/MONITOR1.EXE (mode ", 0), 0u) << why;
        EXPECT_TRUE(has(why, c.who)) << why;
        EXPECT_TRUE(has(why, "chmod go-w " + here + "/MONITOR1.EXE")) << why;
    }
    // A link is judged by what it leads to, and named with it.
    ASSERT_EQ(::symlink("MONITOR1.EXE", "monitor"), 0);
    EXPECT_EQ(::chmod("MONITOR1.EXE", 0755), 0);
    EXPECT_EQ(platform::program_open_to_others("monitor"), "");
    EXPECT_EQ(::chmod("MONITOR1.EXE", 0777), 0);
    const std::string why = platform::program_open_to_others("monitor");
    EXPECT_EQ(why.rfind(here + "/monitor (a link to " + here + "/MONITOR1.EXE) (mode 0777", 0), 0u)
        << why;
    EXPECT_EQ(platform::program_open_to_others("./nothing"), "");  // its start fails instead
}

// The door's own plain file only: no link, no second name of someone else's file.
TEST(FileTrust, OwnFileOnlyRefusesLinks) {
    testfs::ScopedDir dir;
    platform::OpenRequest request;
    request.write = true;
    request.create = true;
    request.ownFileOnly = true;
    platform::OpenError error;
    {
        platform::FileHandle created = platform::open_handle("MIRABET.ERR", request, error);
        EXPECT_TRUE(created.valid());
    }
    {
        platform::FileHandle again = platform::open_handle("MIRABET.ERR", request, error);
        EXPECT_TRUE(again.valid());
    }
    testfs::write_all("elsewhere", "his\n");
    ASSERT_EQ(::symlink("elsewhere", "LINKED.ERR"), 0);
    ASSERT_EQ(::symlink("nowhere", "DANGLING.ERR"), 0);
    ASSERT_EQ(::link("elsewhere", "HARD.ERR"), 0);
    const struct {
        const char* name;
        int err;
    } refused[] = {{"LINKED.ERR", ELOOP}, {"DANGLING.ERR", ELOOP}, {"HARD.ERR", EPERM}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        platform::FileHandle handle = platform::open_handle(r.name, request, error);
        EXPECT_FALSE(handle.valid());
        EXPECT_EQ(error, platform::OpenError::kOther);
        EXPECT_EQ(platform::last_file_error(), r.err);
    }
    EXPECT_EQ(testfs::read_all("elsewhere"), "his\n");
    // Without the request, a link is followed as ever (a sysop's own links).
    request.ownFileOnly = false;
    platform::FileHandle followed = platform::open_handle("LINKED.ERR", request, error);
    EXPECT_TRUE(followed.valid());
}

}  // namespace
