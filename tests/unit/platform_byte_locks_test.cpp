// The lock file's bytes: held by one open of the file against every other (in this process
// or another), given back by the owner's end, and by the kernel when a holder is killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/byte_locks.h"
#include "support/temp_dir.h"

namespace {

using platform::ByteLock;
using platform::ByteLockFile;

std::unique_ptr<ByteLockFile> open_locks() {
    int err = -1;
    auto file = ByteLockFile::open("VISITS.LCK", err);
    EXPECT_EQ(err, 0);
    return file;
}

TEST(ByteLocks, OneOpenHoldsAByteAgainstAnyOther) {
    testfs::ScopedDir dir;
    auto first = open_locks();
    auto second = open_locks();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->try_lock(5), 0);
    EXPECT_EQ(first->try_lock(5), 0);  // its own byte again
    EXPECT_EQ(second->try_lock(5), EAGAIN);
    EXPECT_EQ(second->try_lock(6), 0);  // the bytes are apart
    EXPECT_EQ(first->try_lock(6), EAGAIN);
    EXPECT_EQ(testfs::read_all("VISITS.LCK"), "");  // nothing written
}

TEST(ByteLocks, TheOwnerGivesItsByteBack) {
    testfs::ScopedDir dir;
    auto first = open_locks();
    auto second = open_locks();
    {
        int err = -1;
        ByteLock held = first->lock(70000, err);
        EXPECT_EQ(err, 0);
        EXPECT_TRUE(held.held());
        ByteLock refused = second->lock(70000, err);
        EXPECT_EQ(err, EAGAIN);
        EXPECT_FALSE(refused.held());
        EXPECT_EQ(second->try_lock(70000), EAGAIN);
        ByteLock moved = std::move(held);
        EXPECT_FALSE(held.held());
        EXPECT_EQ(second->try_lock(70000), EAGAIN);
    }
    EXPECT_EQ(second->try_lock(70000), 0);
}

TEST(ByteLocks, AKilledHolderHoldsNothing) {
    testfs::ScopedDir dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int err = 0;
        auto file = ByteLockFile::open("VISITS.LCK", err);
        char ok = file && file->try_lock(3) == 0 ? 1 : 0;
        ssize_t n = ::write(ready[1], &ok, 1);
        (void)n;
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 1);
    auto mine = open_locks();
    EXPECT_EQ(mine->try_lock(3), EAGAIN);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(mine->try_lock(3), 0);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(ByteLocks, AFileThatCannotBeOpenedSaysWhy) {
    int err = 0;
    EXPECT_EQ(ByteLockFile::open("/nonexistent/dir/VISITS.LCK", err), nullptr);
    EXPECT_EQ(err, ENOENT);
}

}  // namespace
