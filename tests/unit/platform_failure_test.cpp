// A failure from outside and the result that carries it: what the sysop reads of it, and a
// result asked for what it does not hold is a fault of the program.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/failure.h"
#include "platform/sysop_report.h"
#include "support/temp_dir.h"

namespace {

using platform::Failure;
using platform::Result;

TEST(Failure, TextNamesThePathAndWhy) {
    testfs::ScopedDir dir;
    const std::string here = platform::absolute_path("X");
    struct Case {
        Failure failure;
        std::string text;
    } cases[] = {
        {{220, "X", ENOENT, ""}, here + ": No such file or directory"},
        {{221, "X", 0, "it has 3 lines of the 11 it needs"},
         here + ": it has 3 lines of the 11 it needs"},
        {{0, "X", 0, ""}, here},
        {{234, "", 0, "no such BBS type"}, "no such BBS type"},
        {{234, "", 0, ""}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.failure.text(), c.text);
}

TEST(Result, HoldsAValueOrItsFailure) {
    const Result<int> good = 7;
    ASSERT_TRUE(good.ok());
    EXPECT_EQ(good.value(), 7);
    const Result<int> bad = Failure{202, "NODES.BBS", 0, "has 1 line"};
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.failure().number, 202);
    const Result<void> done;
    EXPECT_TRUE(done.ok());
    const Result<void> failed = Failure{201, "NODES.BBS", EACCES, ""};
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.failure().sysErrno, EACCES);
}

TEST(ResultDeathTest, AskingForWhatItDoesNotHoldAborts) {
    const Result<int> bad = Failure{202, "", 0, ""};
    EXPECT_DEATH((void)bad.value(), "");
    const Result<void> done;
    EXPECT_DEATH((void)done.failure(), "");
}

}  // namespace
