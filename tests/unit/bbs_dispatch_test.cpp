// read_bbs_info: the node's port from NODES.BBS, the seeding, the BBS type and its codes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bbs/bbs_info.h"
#include "bbs_fixtures.h"
#include "terminal/caller_info.h"
#include "terminal/random.h"
#include "terminal/terminal_state.h"

namespace {

using bbsfix::join;

class DispatchTest : public bbsfix::BbsDirTest {
  protected:
    int16_t run(int node, const char* directory, const char* type) {
        fake::reset_terminal_state();
        terminal_state().randomState = 1;
        return read_bbs_info(node, directory, type);
    }
};

TEST_F(DispatchTest, LocalVisitOpensNothing) {
    terminal_state().callerInfo.nodeNumber = 7;
    std::strcpy(terminal_state().callerInfo.bbsDirectory, "KEEP\\");
    terminal_state().randomState = 1;
    host->clock_.seed = 0xBEEF;
    EXPECT_EQ(read_bbs_info(-1, "BBS", "GAP"), 0);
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
        {"LOCAL\r\n", 1, -3, 0},
        {"COM0\r\n", 1, -3, 0},
        {"TTY4\r\n", 1, -3, 4},
        {"COM1\nCOM2\nCOM3\n", 4, -2, 0},
        {"", 1, -2, 0},
        {"", 0, -2, 0},
        {longFirstLine.c_str(), 2, 0, 5},
    };
    for (const Case& c : cases) {
        write_bbs("nodes.bbs", c.nodes);
        // An unknown type: once the port is found the result is 1.
        const int16_t result = run(c.node, "BBS", "NONE");
        EXPECT_EQ(result, c.result == 0 ? 1 : c.result) << c.nodes << " node " << c.node;
        EXPECT_EQ(terminal_state().callerInfo.comPort, c.port) << c.nodes << " node " << c.node;
        EXPECT_EQ(terminal_state().callerInfo.sysopSnoop, '1');
        EXPECT_EQ(terminal_state().callerInfo.nodeNumber, c.node);
        // The generator is seeded only when the lookup succeeded.
        EXPECT_EQ(terminal_state().randomState, c.result == 0 ? 0x1234u : 1u);
    }
    // No NODES.BBS at all: the caller is on COM1 and the drop file is read.
    std::filesystem::remove(dir.path() / "BBS" / "nodes.bbs");
    EXPECT_EQ(run(1, "BBS", "GAP"), -61);
    EXPECT_EQ(terminal_state().callerInfo.comPort, 1);
    EXPECT_EQ(terminal_state().randomState, 0x1234u);
    write_bbs("DOOR.SYS", join(bbsfix::door_sys()));
    EXPECT_EQ(run(2, "BBS", "GAP"), 0);
    EXPECT_EQ(terminal_state().callerInfo.comPort, 1);
    EXPECT_EQ(terminal_state().callerInfo.nodeNumber, 2);
    // A NODES.BBS that is there is used as written: a node without its line stays -2.
    write_bbs("NODES.BBS", "COM1\r\n");
    EXPECT_EQ(run(2, "BBS", "GAP"), -2);
}

TEST_F(DispatchTest, NoLineForTheCallerIsRefused) {
    write_bbs("DOOR.SYS", join(bbsfix::door_sys()));
    host->lineChoice = platform::LineChoice{};  // kNone
    EXPECT_EQ(run(1, "BBS", "GAP"), kNoCallerLine);
    // A caller at the BBS's own keyboard needs no line.
    write_bbs("CHAIN.TXT", join(bbsfix::chain_txt({{20, "KB"}})));
    EXPECT_EQ(run(1, "BBS", "WWIV"), 0);
    EXPECT_EQ(terminal_state().callerInfo.comPort, 0);
    EXPECT_EQ(run(-1, "BBS", "GAP"), 0);
}

TEST_F(DispatchTest, DirectoryGetsItsBackslash) {
    // No such directory: no NODES.BBS, so the drop file is looked for and not found.
    EXPECT_EQ(run(1, "C:\\BBS", "GAP"), -61);
    EXPECT_STREQ(terminal_state().callerInfo.bbsDirectory, "C:\\BBS\\");
    EXPECT_EQ(run(1, "C:\\BBS\\", "GAP"), -61);
    EXPECT_STREQ(terminal_state().callerInfo.bbsDirectory, "C:\\BBS\\");
    // Too long for its field: no NODES.BBS can be named there.
    EXPECT_EQ(run(1, std::string(80, 'D').c_str(), "GAP"), -1);
    EXPECT_STREQ(terminal_state().callerInfo.bbsDirectory, "");
    EXPECT_EQ(run(1, std::string(79, 'D').c_str(), "GAP"), -1);
    EXPECT_EQ(std::string(terminal_state().callerInfo.bbsDirectory), std::string(79, 'D') + "\\");
}

TEST_F(DispatchTest, TypeNamesAndOffsets) {
    nodes();
    struct Case {
        const char* type;
        int16_t result;
    };
    // With no drop file at all, each reader fails to open: its code plus the type's offset.
    const Case cases[] = {
        {"SPITFIRE", -81},  {"SPITFIREK", -83}, {"SPITFIREM", -85}, {"spitfiref", -87},
        {"WWIV", -71},      {"GAP", -61},       {"QBBS", -51},      {"WILDCAT", -41},
        {"pcboard14", -31}, {"PCBOARD", -31},   {"RBBS", -21},      {"RBBS15", -11},
        {"", -11},          {nullptr, -11},     {"PCB", 1},         {"GAPX", 1},
        {"SPITFIREKX", 1},  {"RBBS 15", 1},     {"DOOR32", -91},    {"door32", -91},
        {"DOOR32X", 1},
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
    EXPECT_EQ(run(1, "BBS", "GAP"), -62);
    EXPECT_EQ(host->console_.clears, 1);
}

}  // namespace
