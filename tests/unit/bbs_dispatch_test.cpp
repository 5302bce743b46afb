// read_bbs_info: the node's port from NODES.BBS, the seeding, the BBS type and its errors.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bbs/bbs_info.h"
#include "bbs_fixtures.h"
#include "terminal/caller_info.h"
#include "terminal/random.h"
#include "terminal/terminal_state.h"

using namespace terminal;

namespace {

using bbsfix::join;

class DispatchTest : public bbsfix::BbsDirTest {
  protected:
    int run(int node, const char* directory, const char* type) {
        fake::reset_terminal_state();
        terminal_state().randomState = 1;
        return bbsfix::error_of(bbsfix::read_bbs(node, directory, type));
    }
};

TEST_F(DispatchTest, LocalVisitOpensNothing) {
    terminal_state().callerInfo.nodeNumber = 7;
    std::strcpy(terminal_state().callerInfo.bbsDirectory, "KEEP\\");
    terminal_state().randomState = 1;
    host->clock_.seed = 0xBEEF;
    EXPECT_TRUE(bbsfix::read_bbs(-1, "BBS", "GAP").ok());
    EXPECT_EQ(terminal_state().callerInfo.comPort, 0);
    EXPECT_EQ(terminal_state().callerInfo.nodeNumber, 7);
    EXPECT_STREQ(terminal_state().callerInfo.bbsDirectory, "KEEP\\");
    EXPECT_EQ(terminal_state().randomState, 0xBEEFu);
}

TEST_F(DispatchTest, NodesBbsTable) {
    struct Case {
        const char* nodes;
        int node;
        int16_t result;
        int16_t port;
    };
    const std::string longFirstLine = std::string(400, 'x') + "\nCOM5\n";
    const Case cases[] = {
        {"COM1\r\nCOM2\r\n", 0, 0, 1},
        {"COM1\r\nCOM2\r\n", 1, 0, 1},
        {"COM1\r\nCOM2\r\n", 2, 0, 2},
        {"com2\n", 1, 0, 2},
        {"COM1\r\nCOM2\r\nCOM3", 3, 0, 3},  // last line without its end
        {"LOCAL\r\n", 1, 203, 0},
        {"COM0\r\n", 1, 203, 0},
        {"TTY4\r\n", 1, 203, 4},
        {"COM1\nCOM2\nCOM3\n", 4, 202, 0},
        {"", 1, 202, 0},
        {"", 0, 202, 0},
        {longFirstLine.c_str(), 2, 0, 5},
    };
    for (const Case& c : cases) {
        write_bbs("nodes.bbs", c.nodes);
        // An unknown type: once the port is found the error is 234.
        const int result = run(c.node, "BBS", "NONE");
        EXPECT_EQ(result, c.result == 0 ? 234 : c.result) << c.nodes << " node " << c.node;
        EXPECT_EQ(terminal_state().callerInfo.comPort, c.port) << c.nodes << " node " << c.node;
        EXPECT_EQ(terminal_state().callerInfo.sysopSnoop, '1');
        EXPECT_EQ(terminal_state().callerInfo.nodeNumber, c.node);
        // The generator is seeded only when the lookup succeeded.
        EXPECT_EQ(terminal_state().randomState, c.result == 0 ? 0x1234u : 1u);
    }
    // No NODES.BBS at all: the caller is on COM1 and the drop file is read.
    std::filesystem::remove(dir.path() / "BBS" / "nodes.bbs");
    EXPECT_EQ(run(1, "BBS", "GAP"), 220);
    EXPECT_EQ(terminal_state().callerInfo.comPort, 1);
    EXPECT_EQ(terminal_state().randomState, 0x1234u);
    write_bbs("DOOR.SYS", join(bbsfix::door_sys()));
    EXPECT_EQ(run(2, "BBS", "GAP"), 0);
    EXPECT_EQ(terminal_state().callerInfo.comPort, 1);
    EXPECT_EQ(terminal_state().callerInfo.nodeNumber, 2);
    // A NODES.BBS that is there is used as written: a node without its line stays error 202.
    write_bbs("NODES.BBS", "COM1\r\n");
    EXPECT_EQ(run(2, "BBS", "GAP"), 202);
}

TEST_F(DispatchTest, NoLineForTheCallerIsRefused) {
    write_bbs("DOOR.SYS", join(bbsfix::door_sys()));
    host->lineChoice = platform::LineChoice{};  // kNone
    EXPECT_EQ(run(1, "BBS", "GAP"), bbs::kNoCallerLine);
    // A caller at the BBS's own keyboard needs no line.
    write_bbs("CHAIN.TXT", join(bbsfix::chain_txt({{20, "KB"}})));
    EXPECT_EQ(run(1, "BBS", "WWIV"), 0);
    EXPECT_EQ(terminal_state().callerInfo.comPort, 0);
    EXPECT_EQ(run(-1, "BBS", "GAP"), 0);
}

TEST_F(DispatchTest, DirectoryGetsItsBackslash) {
    // No such directory: no NODES.BBS, so the drop file is looked for and not found.
    EXPECT_EQ(run(1, "C:\\BBS", "GAP"), 220);
    EXPECT_STREQ(terminal_state().callerInfo.bbsDirectory, "C:\\BBS\\");
    EXPECT_EQ(run(1, "C:\\BBS\\", "GAP"), 220);
    EXPECT_STREQ(terminal_state().callerInfo.bbsDirectory, "C:\\BBS\\");
    // Too long for its field: no NODES.BBS can be named there.
    EXPECT_EQ(run(1, std::string(80, 'D').c_str(), "GAP"), 201);
    EXPECT_STREQ(terminal_state().callerInfo.bbsDirectory, "");
    EXPECT_EQ(run(1, std::string(79, 'D').c_str(), "GAP"), 201);
    EXPECT_EQ(std::string(terminal_state().callerInfo.bbsDirectory), std::string(79, 'D') + "\\");
}

TEST_F(DispatchTest, TypeNamesAndOffsets) {
    nodes();
    struct Case {
        const char* type;
        int16_t result;
    };
    // With no drop file at all, each reader fails to open: the first error of its type.
    const Case cases[] = {
        {"SPITFIRE", 224},  {"SPITFIREK", 226}, {"SPITFIREM", 228}, {"spitfiref", 230},
        {"WWIV", 222},      {"GAP", 220},       {"QBBS", 218},      {"WILDCAT", 216},
        {"pcboard14", 214}, {"PCBOARD", 214},   {"RBBS", 210},      {"RBBS15", 204},
        {"", 204},          {nullptr, 204},     {"PCB", 234},         {"GAPX", 234},
        {"SPITFIREKX", 234},  {"RBBS 15", 234},     {"DOOR32", 242},    {"door32", 242},
        {"DOOR32X", 234},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(1, "BBS", c.type), c.result) << (c.type ? c.type : "(none)");
        EXPECT_EQ(terminal_state().randomState, 0x1234u);
    }
}

TEST_F(DispatchTest, ScreenBlankedOnlyWhenTheSysopDoesNotWatch) {
    nodes();
    write_bbs("DOOR.SYS", join(bbsfix::door_sys({{6, "N"}})));
    EXPECT_EQ(run(1, "BBS", "GAP"), 0);
    EXPECT_EQ(host->console_.clears, 1);
    EXPECT_FALSE(host->console_.cursorVisible);
    host->console_.cursorVisible = true;
    write_bbs("DOOR.SYS", join(bbsfix::door_sys()));
    EXPECT_EQ(run(1, "BBS", "GAP"), 0);
    EXPECT_EQ(host->console_.clears, 1);
    EXPECT_TRUE(host->console_.cursorVisible);
    // A failing reader leaves the screen alone.
    write_bbs("DOOR.SYS", "COM1:\r\n");
    EXPECT_EQ(run(1, "BBS", "GAP"), 221);
    EXPECT_EQ(host->console_.clears, 1);
}

}  // namespace
