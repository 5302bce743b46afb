// DOOR32.SYS through read_bbs_info, as each BBS package writes it: line ends, the file
// name's case, each comm type, WWIV's seconds, odd times, short and damaged files; and what
// it offers the line choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bbs/bbs_info.h"
#include "bbs/door32.h"
#include "bbs_fixtures.h"
#include "platform/decimal.h"
#include "terminal/caller_info.h"
#include "terminal/terminal_state.h"

using namespace terminal;

namespace {

using bbsfix::join;
using bbsfix::kNoon;

// A key in set replaces that line of the eleven, so {{9, "3600"}} changes the time alone and the
// other ten keep the fixture's text. Keys above 11 have no effect.
std::vector<std::string> door32(std::map<int, std::string> set = {}) {
    return bbsfix::door32_sys(std::move(set));
}

// Each test gets its own casino directory and fake machine from the base class, with the clock at
// noon.
class Door32Test : public bbsfix::BbsDirTest {
  protected:
    // The type asked for is DOOR32 whatever the file is called on disk, so a row with another
    // letter case proves that the reader finds it. Returns 0 or the error number.
    int run(const std::string& file, const std::string& bytes, int node = 3) {
        write_bbs(file, bytes);
        fake::reset_terminal_state();
        // Tests call run several times on one host. Without a blank offer here, one left by an
        // earlier good read could still be seen after a failed one.
        host->offer_line(platform::LineOffer{});
        return bbsfix::error_of(bbsfix::read_bbs(node, "BBS", "DOOR32"));
    }
    // A reference to what the host holds now, so it has to be read after run.
    const platform::LineOffer& offer() { return host->line_offer(); }
};

// A number too large for anything: held at the ceiling of the decimal rule, far above any
// descriptor.
const long long kHuge = platform::decimal_saturating(
    "99999999999999999999999", platform::kDecimalSigned, INT64_MIN, INT64_MAX);

// One file to write and what the caller and the line offer must hold after it.
struct Good {
    const char* name;
    const char* file;
    const char* eol;
    // Lines that differ from the fixture's, numbered from 1.
    std::map<int, std::string> set;
    const char* caller;  // blank padded to 31 in callerInfo
    int security;
    // Counted from the fake clock's noon: 3600 here means leaving at 46800.
    int32_t seconds;  // time left
    int graphics;
    int commType;
    long long handle;
};

const Good kGood[] = {
    {"SynchronetStdio", "DOOR32.SYS", "\n", {}, "Jeannot", 50, 45 * 60, 2, 0, -1},
    {"SynchronetLowerCase",
     "door32.sys",
     "\n",
     {{1, "2"}, {2, "7"}},
     "Jeannot",
     50,
     45 * 60,
     2,
     2,
     7},
    {"EnigmaCrLf",
     "door32.sys",
     "\r\n",
     {{1, "2"}, {4, "ENiGMA 1/2 v0.0.14"}, {7, "jtremblay"}, {8, "30"}},
     "jtremblay",
     30,
     45 * 60,
     2,
     2,
     -1},
    {"MysticEmulationTimedOut",
     "door32.sys",
     "\r\n",
     {{1, "2"}, {2, "8"}, {4, "Mystic BBS v1.12 A48"}, {10, "0"}},
     "Jeannot",
     50,
     45 * 60,
     0,
     2,
     8},
    {"WwivSeconds",
     "DOOR32.SYS",
     "\r\n",
     {{2, "5"}, {4, "WWIV 5.7.2"}, {9, "3600"}},
     "Jeannot",
     50,
     3600,
     2,
     0,
     5},
    {"Vision3ZeroZero",
     "DOOR32.SYS",
     "\n",
     {{2, "0"}, {4, "ViSiON/3"}},
     "Jeannot",
     50,
     45 * 60,
     2,
     0,
     0},
    {"SerialCommType", "Door32.Sys", "\r\n", {{1, "1"}}, "Jeannot", 50, 45 * 60, 2, 1, -1},
    {"EleBbs32699Minutes",
     "DOOR32.SYS",
     "\r\n",
     {{9, "32699"}},
     "Jeannot",
     50,
     24 * 3600,
     2,
     0,
     -1},
    {"OverflowedCounter",
     "DOOR32.SYS",
     "\r\n",
     {{9, "-32768"}},
     "Jeannot",
     50,
     24 * 3600,
     2,
     0,
     -1},
    {"HugeNumbers",
     "DOOR32.SYS",
     "\r\n",
     {{2, "99999999999999999999999"}, {8, "99999999"}, {9, "99999999999999999999"}},
     "Jeannot",
     32767,
     24 * 3600,
     2,
     0,
     kHuge},
    {"MinutesTooManyForSeconds",
     "DOOR32.SYS",
     "\r\n",
     {{9, "221474836487038400"}},
     "Jeannot",
     50,
     24 * 3600,
     2,
     0,
     -1},
    {"NoTimeLeft", "DOOR32.SYS", "\r\n", {{9, ""}}, "Jeannot", 50, 0, 2, 0, -1},
    {"AliasEmptyTakesRealName",
     "DOOR32.SYS",
     "\r\n",
     {{7, "   "}},
     "Jean Tremblay",
     50,
     45 * 60,
     2,
     0,
     -1},
    {"LongNameCut",
     "DOOR32.SYS",
     "\r\n",
     {{7, "  Jean-Baptiste Poquelin dit Moliere"}},
     "Jean-Baptiste Poquelin dit Moli",
     50,
     45 * 60,
     2,
     0,
     -1},
    {"Avatar", "DOOR32.SYS", "\n", {{10, "2"}}, "Jeannot", 50, 45 * 60, 2, 0, -1},
};

class Door32GoodTest : public Door32Test, public ::testing::WithParamInterface<Good> {};

// Runs once for each row of kGood, always as node 3.
TEST_P(Door32GoodTest, FillsTheCaller) {
    const Good& g = GetParam();
    // An assertion, since the fields below mean nothing after a failed read.
    ASSERT_EQ(run(g.file, join(door32(g.set), g.eol)), 0);
    // "Jeannot" and 31 blanks make 38 characters, cut to the 31 that the field holds.
    EXPECT_EQ(std::string(terminal_state().callerInfo.callerName),
              (g.caller + std::string(31, ' ')).substr(0, 31));
    EXPECT_EQ(terminal_state().callerInfo.securityLevel, g.security);
    EXPECT_EQ(terminal_state().callerInfo.timeToLeave, kNoon + g.seconds);
    EXPECT_EQ(terminal_state().callerInfo.timeLoggedOn, kNoon);
    EXPECT_EQ(terminal_state().callerInfo.timeEntered, kNoon);
    EXPECT_EQ(terminal_state().callerInfo.graphicsLevel, g.graphics);
    EXPECT_EQ(terminal_state().callerInfo.nodeNumber, 3);
    EXPECT_EQ(terminal_state().callerInfo.comPort, 1);  // no NODES.BBS: the first line
    EXPECT_EQ(terminal_state().callerInfo.sysopSnoop, '1');
    EXPECT_EQ(terminal_state().callerInfo.sysopAvailable, '1');
    EXPECT_EQ(terminal_state().callerInfo.sysopAnnoy, '0');
    // The same read must also hand the host the line, with the comm type and handle as numbers.
    EXPECT_TRUE(offer().fromDoor32);
    EXPECT_EQ(offer().commType, g.commType);
    EXPECT_EQ(offer().handle, g.handle);
    EXPECT_EQ(offer().node, 3);
}

// The row's name becomes the test's name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Packages, Door32GoodTest, ::testing::ValuesIn(kGood),
                         [](const ::testing::TestParamInfo<Good>& i) { return i.param.name; });

TEST_F(Door32Test, OfferKeepsTheBbsNameAndSpeedWithoutControlBytes) {
    // Blanks go at both ends, and the escape byte and 0xFF each become one '?', so the name can be
    // shown without moving the cursor or clearing a screen.
    ASSERT_EQ(run("DOOR32.SYS", join(door32({{4, "  Evil\x1b[2J BBS\xff  "}, {3, "115200"}}))), 0);
    EXPECT_EQ(offer().bbsName, "Evil?[2J BBS?");
    EXPECT_EQ(offer().speed, 115200);
}

TEST_F(Door32Test, ShortAndDamagedFiles) {
    struct Bad {
        const char* name;
        std::string bytes;
        int16_t result;
    };
    // 243 is a file with fewer than eleven lines; 200 bytes without a line end count as one. 244
    // is a file of full length whose content cannot be used: a comm type other than 0, 1 or 2, or
    // neither name filled in.
    const Bad cases[] = {
        {"ten lines", join(bbsfix::lines(10)), 243},
        {"empty", "", 243},
        {"comm type 3", join(door32({{1, "3"}})), 244},
        {"comm type -1", join(door32({{1, "-1"}})), 244},
        {"comm type text", join(door32({{1, "telnet"}})), 244},
        {"comm type empty", join(door32({{1, ""}})), 244},
        {"no name", join(door32({{6, ""}, {7, ""}})), 244},
        {"binary", std::string(200, '\xff'), 243},
    };
    for (const Bad& b : cases) {
        EXPECT_EQ(run("DOOR32.SYS", b.bytes), b.result) << b.name;
        // A refused file must leave no line on offer.
        EXPECT_FALSE(offer().fromDoor32) << b.name;
    }
    // With the file gone the error is 242, distinct from the two above. The type is given in small
    // letters this time.
    std::filesystem::remove(dir.path() / "BBS" / "DOOR32.SYS");
    fake::reset_terminal_state();
    EXPECT_EQ(bbsfix::error_of(bbsfix::read_bbs(1, "BBS", "door32")), 242);
}

TEST_F(Door32Test, NodesBbsStillNamesThePort) {
    nodes("COM1\r\nCOM2\r\nCOM3\r\n");
    // Node 2 takes its port from the second line, COM2.
    EXPECT_EQ(run("DOOR32.SYS", join(door32()), 2), 0);
    EXPECT_EQ(terminal_state().callerInfo.comPort, 2);
    // Node 4 has no line among the three, so the read fails although DOOR32.SYS itself is good.
    EXPECT_EQ(run("DOOR32.SYS", join(door32()), 4), 202);
}

TEST_F(Door32Test, PureTakeOfTheLines) {
    // Calls take_door32 directly, with the time of day as an argument, so neither a file nor the
    // host's clock is involved.
    bbs::DropLines lines(bbs::kDoor32Lines, bbs::kDropLineChars);
    lines.add_all(join(door32({{9, "10"}})));
    CallerInfo info;
    platform::LineOffer o;
    // 10 minutes are 600 seconds, and 86000 + 600 is more than the 86400 of a day; the sum is not
    // wrapped.
    EXPECT_TRUE(bbs::take_door32(lines, 86000, info, o));
    EXPECT_EQ(info.timeToLeave, 86600);  // past midnight, as a leaving time may be
}

}  // namespace
