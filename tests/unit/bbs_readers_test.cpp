// The drop-file readers of each BBS family, through read_bbs_info, on files in the shapes
// the BBS packages write: which field comes from where, and the codes of short files.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "bbs/bbs_info.h"
#include "bbs_fixtures.h"
#include "terminal/caller_info.h"
#include "terminal/terminal_state.h"

using namespace terminal;

namespace {

using bbsfix::join;
using bbsfix::kNoon;

// The text must have at most 31 characters: with more, the unsigned subtraction wraps to a huge
// count and the string throws.
std::string name31(const std::string& text) {
    return text + std::string(31 - text.size(), ' ');
}

// Nearly all tests here go through run, so they cover the choice of reader by type as well as the
// reader.
class ReaderTest : public bbsfix::BbsDirTest {
  protected:
    // The default NODES.BBS has two lines, so nodes 1 and 2 get past it; tests with higher nodes
    // write a longer one.
    ReaderTest() { nodes(); }
    // Clears what the last read left, so that one test can read many files. Returns 0 or the error
    // number.
    int run(const char* type, int node = 1) {
        fake::reset_terminal_state();
        // Switched on first, so a cursor found hidden afterwards was hidden by this read.
        host->console_.cursorVisible = true;
        return bbsfix::error_of(bbsfix::read_bbs(node, "BBS", type));
    }
};

// GAP: DOOR.SYS --------------------------------------------------------------------------

TEST_F(ReaderTest, GapDoorSysFields) {
    write_bbs("DOOR.SYS", join(bbsfix::door_sys({{10, "   Jean Tremblay"}})));
    ASSERT_EQ(run("GAP"), 0);
    EXPECT_EQ(terminal_state().callerInfo.comPort, 1);
    EXPECT_EQ(std::string(terminal_state().callerInfo.callerName), name31("Jean Tremblay"));
    EXPECT_EQ(terminal_state().callerInfo.securityLevel, 110);
    EXPECT_EQ(terminal_state().callerInfo.graphicsLevel, 2);
    EXPECT_EQ(terminal_state().callerInfo.timeEntered, kNoon);
    EXPECT_EQ(terminal_state().callerInfo.timeLoggedOn, kNoon);
    EXPECT_EQ(terminal_state().callerInfo.timeToLeave, kNoon + 1800);
    EXPECT_EQ(terminal_state().callerInfo.sysopSnoop, '1');
    EXPECT_EQ(terminal_state().callerInfo.sysopAvailable, '1');
    EXPECT_EQ(terminal_state().callerInfo.sysopAnnoy, '0');
    // The sysop watches this caller, so the local screen is not cleared.
    EXPECT_EQ(host->console_.clears, 0);
}

TEST_F(ReaderTest, GapLineVariants) {
    struct Case {
        std::map<int, std::string> set;
        const char* eol;
        const char* fileName;
        int16_t graphics;
        char snoop;
        char available;
        int32_t left;
    };
    const Case cases[] = {
        {{}, "\n", "door.sys", 2, '1', '1', 1800},                // LF, small letters
        {{{1, "COM0:"}}, "\r\n", "DOOR.SYS", 2, '1', '1', 1800},  // local caller
        {{{1, "COM1"}}, "\r\n", "Door.Sys", 2, '1', '1', 1800},   // no colon
        {{{20, "NG"}}, "\r\n", "DOOR.SYS", 0, '1', '1', 1800},
        {{{20, "7E"}}, "\r\n", "DOOR.SYS", 0, '1', '1', 1800},
        {{{20, "gr"}}, "\r\n", "DOOR.SYS", 0, '1', '1', 1800},
        {{{20, "  GR"}}, "\r\n", "DOOR.SYS", 2, '1', '1', 1800},
        {{{6, " y"}, {8, "N"}}, "\r\n", "DOOR.SYS", 2, '1', '0', 1800},
        {{{6, "N"}}, "\r\n", "DOOR.SYS", 2, '0', '1', 1800},
        {{{18, "32767"}}, "\r\n", "DOOR.SYS", 2, '1', '1', 32767},  // capped seconds
        {{{18, ""}}, "\r\n", "DOOR.SYS", 2, '1', '1', 0},
    };
    for (const Case& c : cases) {
        // These are three different files where the case of names counts. One left from an earlier
        // row could be read in place of this row's; removing a file that is not there is no error.
        std::filesystem::remove(dir.path() / "BBS" / "DOOR.SYS");
        std::filesystem::remove(dir.path() / "BBS" / "door.sys");
        std::filesystem::remove(dir.path() / "BBS" / "Door.Sys");
        write_bbs(c.fileName, join(bbsfix::door_sys(c.set), c.eol));
        ASSERT_EQ(run("GAP"), 0) << c.fileName;
        EXPECT_EQ(terminal_state().callerInfo.graphicsLevel, c.graphics) << c.fileName;
        EXPECT_EQ(terminal_state().callerInfo.sysopSnoop, c.snoop);
        EXPECT_EQ(terminal_state().callerInfo.sysopAvailable, c.available);
        EXPECT_EQ(terminal_state().callerInfo.timeToLeave, kNoon + c.left);
        EXPECT_EQ(terminal_state().callerInfo.comPort, 1);
        EXPECT_EQ(std::string(terminal_state().callerInfo.callerName), name31("Jean Tremblay"));
        // Nobody watches: the local screen is blanked and its cursor hidden.
        EXPECT_EQ(host->console_.cursorVisible, c.snoop == '1');
    }
}

// A failure names its error, the file as it was opened and the system's error of the call
// that failed, or what was wrong with what the file held.
TEST_F(ReaderTest, AFailureCarriesItsFileAndTheSystemsError) {
    fake::reset_terminal_state();
    // No DOOR.SYS was written, so the open itself fails and the system's error is kept. The path
    // has the DOS backslash.
    platform::Result<void> missing = bbsfix::read_bbs(1, "BBS", "GAP");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.failure().number, 220);
    EXPECT_EQ(missing.failure().path, "BBS\\DOOR.SYS");
    EXPECT_EQ(missing.failure().sysErrno, ENOENT);
    write_bbs("DOOR.SYS", join(bbsfix::lines(30)));
    fake::reset_terminal_state();
    platform::Result<void> shortFile = bbsfix::read_bbs(1, "BBS", "GAP");
    ASSERT_FALSE(shortFile);
    EXPECT_EQ(shortFile.failure().number, 221);
    // The file opened and was read, so no system error goes with it; the detail says what was
    // wrong.
    EXPECT_EQ(shortFile.failure().sysErrno, 0);
    EXPECT_EQ(shortFile.failure().detail, "it has 30 lines of the 31 it needs");
    // DOOR.SYS still has only 30 lines, yet the error is 202 and not 221: the node's line is
    // looked up before the drop file.
    write_bbs("NODES.BBS", "COM1\r\n");
    fake::reset_terminal_state();
    platform::Result<void> noLine = bbsfix::read_bbs(2, "BBS", "GAP");
    ASSERT_FALSE(noLine);
    EXPECT_EQ(noLine.failure().number, 202);
    EXPECT_EQ(noLine.failure().path, "BBS\\NODES.BBS");
    EXPECT_EQ(noLine.failure().detail, "has 1 line, the node needs line 2");
}

TEST_F(ReaderTest, GapShortAndMissingFiles) {
    EXPECT_EQ(run("GAP"), 220);
    write_bbs("DOOR.SYS", join(bbsfix::lines(30)));
    EXPECT_EQ(run("GAP"), 221);
    // The unfinished text counts as the 31st line, so the file is just long enough.
    write_bbs("DOOR.SYS", join(bbsfix::lines(30)) + "last line without its end");
    EXPECT_EQ(run("GAP"), 0);  // 31 lines
    // 20000 NULs hold no line end and make a single line, so the file is too short however big it
    // is.
    write_bbs("DOOR.SYS", std::string(20000, '\0'));
    EXPECT_EQ(run("GAP"), 221);
}

// WWIV: CHAIN.TXT -------------------------------------------------------------------------

TEST_F(ReaderTest, WwivChainTxtFields) {
    struct Case {
        std::map<int, std::string> set;
        int16_t port;
        int16_t graphics;
    };
    const Case cases[] = {
        {{}, 1, 2},
        {{{20, "KB"}}, 0, 2},  // a caller at the BBS's keyboard
        {{{20, "0"}}, 0, 2},
        {{{20, "2400"}}, 1, 2},
        {{{20, "19200"}}, 1, 2},
        {{{20, "115200"}}, 1, 2},
        {{{14, "0"}}, 1, 0},
        {{{14, " 1"}}, 1, 2},
    };
    for (const Case& c : cases) {
        write_bbs("chain.txt", join(bbsfix::chain_txt(c.set)));
        ASSERT_EQ(run("WWIV"), 0);
        EXPECT_EQ(terminal_state().callerInfo.comPort, c.port) << bbsfix::chain_txt(c.set)[19];
        EXPECT_EQ(terminal_state().callerInfo.graphicsLevel, c.graphics);
        EXPECT_EQ(std::string(terminal_state().callerInfo.callerName), name31("Bob Marx"));
        EXPECT_EQ(terminal_state().callerInfo.securityLevel, 255);
        EXPECT_EQ(terminal_state().callerInfo.timeToLeave, kNoon + 3600);
        EXPECT_EQ(terminal_state().callerInfo.sysopSnoop, '1');
        EXPECT_EQ(terminal_state().callerInfo.sysopAvailable, '1');
    }
    // 20 lines are too few for this reader, which answers with its own code and not the one for a
    // missing file.
    write_bbs("chain.txt", join(bbsfix::lines(20)));
    EXPECT_EQ(run("WWIV"), 223);
    std::filesystem::remove(dir.path() / "BBS" / "chain.txt");
    // The type is recognized in small letters too.
    EXPECT_EQ(run("wwiv"), 222);
}

// Wildcat: CALLINFO.BBS -------------------------------------------------------------------

TEST_F(ReaderTest, WildcatCallinfoFields) {
    struct Case {
        std::map<int, std::string> set;
        int16_t graphics;
        const char* name;
    };
    const Case cases[] = {
        {{}, 2, "MARIE CURIE"},
        {{{6, "MONO"}}, 0, "MARIE CURIE"},
        {{{6, "mono"}}, 0, "MARIE CURIE"},
        {{{1, "  MARIE CURIE"}}, 2, "  MARIE CURIE"},  // Wildcat keeps leading blanks
    };
    for (const Case& c : cases) {
        // Line feeds alone here, while the short file below has both characters.
        write_bbs("CALLINFO.BBS", join(bbsfix::callinfo(c.set), "\n"));
        ASSERT_EQ(run("WILDCAT"), 0);
        EXPECT_EQ(terminal_state().callerInfo.graphicsLevel, c.graphics);
        EXPECT_EQ(std::string(terminal_state().callerInfo.callerName), name31(c.name));
        EXPECT_EQ(terminal_state().callerInfo.securityLevel, 40);
        EXPECT_EQ(terminal_state().callerInfo.timeToLeave, kNoon + 3600);
        EXPECT_EQ(terminal_state().callerInfo.sysopSnoop, '1');
    }
    // One line short of the 28 that the fixture writes.
    write_bbs("CALLINFO.BBS", join(bbsfix::lines(27)));
    EXPECT_EQ(run("WILDCAT"), 217);
    std::filesystem::remove(dir.path() / "BBS" / "CALLINFO.BBS");
    EXPECT_EQ(run("WILDCAT"), 216);
}

// Spitfire --------------------------------------------------------------------------------

TEST_F(ReaderTest, SpitfireFileByTypeAndCodes) {
    struct Case {
        const char* type;
        const char* file;
        int16_t cannotOpen;
        int16_t cannotRead;
    };
    // The letter after SPITFIRE chooses the file, and each file has its own pair of codes: one
    // when it cannot be opened, the next when it is too short. Types and file names are found in
    // any case.
    const Case cases[] = {
        {"SPITFIRE", "SFDOORS.DAT", 224, 225},
        {"spitfirek", "sfmain.dat", 226, 227},
        {"SpitfireM", "SFMESS.DAT", 228, 229},
        {"SPITFIREF", "SFFILE.DAT", 230, 231},
    };
    for (const Case& c : cases) {
        // Nothing has been written for this type yet, so the file is missing.
        EXPECT_EQ(run(c.type), c.cannotOpen) << c.type;
        write_bbs(c.file, join(bbsfix::sfdoors({}, 19)));
        EXPECT_EQ(run(c.type), c.cannotRead) << c.type;
        // Lines beyond those the reader needs are accepted.
        write_bbs(c.file, join(bbsfix::sfdoors({}, 30)));
        ASSERT_EQ(run(c.type), 0) << c.type;
        EXPECT_EQ(std::string(terminal_state().callerInfo.callerName), name31("Paul Martin"));
        EXPECT_EQ(terminal_state().callerInfo.timeToLeave, kNoon + 2700);
        EXPECT_EQ(terminal_state().callerInfo.securityLevel, 60);
        std::filesystem::remove(dir.path() / "BBS" / c.file);
    }
}

TEST_F(ReaderTest, SpitfireLines) {
    struct Case {
        std::map<int, std::string> set;
        const char* eol;
        int16_t graphics;
        int16_t port;
    };
    const Case cases[] = {
        {{{10, "TRUE"}}, "\r\n", 2, 1},     {{{10, "true"}}, "\n", 2, 1},
        {{{10, "  True"}}, "\r\n", 2, 1},   {{{10, "FALSE"}}, "\r\n", 0, 1},
        {{{10, "TRUE YES"}}, "\r\n", 0, 1}, {{{20, "0"}}, "\r\n", 2, 0},
        {{{20, "2400"}}, "\r\n", 2, 1},
    };
    for (const Case& c : cases) {
        write_bbs("SFDOORS.DAT", join(bbsfix::sfdoors(c.set), c.eol));
        ASSERT_EQ(run("SPITFIRE"), 0);
        EXPECT_EQ(terminal_state().callerInfo.graphicsLevel, c.graphics)
            << bbsfix::sfdoors(c.set)[9];
        EXPECT_EQ(terminal_state().callerInfo.comPort, c.port);
    }
}

// QuickBBS and RBBS: DORINFOx.DEF, MESSAGES ---------------------------------------------

std::string messages_record(const std::string& name, char available, char annoy, char snoop) {
    // One 128-byte record with three flag characters at fixed places. The name must stay within 32
    // characters, since the flags are written after it and would overwrite a longer one.
    std::string record(128, ' ');
    record.replace(0, name.size(), name);
    record[32] = available;
    record[34] = annoy;
    record[58] = snoop;
    return record;
}

TEST_F(ReaderTest, QuickbbsDorinfoFields) {
    write_bbs("dorinfo1.def", join(bbsfix::dorinfo({{10, "12"}})));
    ASSERT_EQ(run("QBBS"), 0);
    EXPECT_EQ(std::string(terminal_state().callerInfo.callerName), name31("JEAN TREMBLAY"));
    EXPECT_EQ(terminal_state().callerInfo.graphicsLevel, 1);  // the first character alone
    EXPECT_EQ(terminal_state().callerInfo.securityLevel, 50);
    EXPECT_EQ(terminal_state().callerInfo.timeToLeave, kNoon + 45 * 60);
    EXPECT_EQ(terminal_state().callerInfo.sysopSnoop, '1');
    EXPECT_EQ(terminal_state().callerInfo.sysopAvailable, '1');
    EXPECT_EQ(terminal_state().callerInfo.sysopAnnoy, '0');

    // A last name equal to the first must still be added, and not taken for a repetition.
    write_bbs("dorinfo1.def", join(bbsfix::dorinfo({{7, "Jean"}, {8, "Jean"}}), "\n"));
    ASSERT_EQ(run("QBBS"), 0);
    EXPECT_EQ(std::string(terminal_state().callerInfo.callerName), name31("Jean Jean"));
    EXPECT_EQ(terminal_state().callerInfo.graphicsLevel, 2);

    write_bbs("dorinfo1.def", join(bbsfix::lines(11)));
    EXPECT_EQ(run("QBBS"), 219);
}

TEST_F(ReaderTest, DorinfoNameByNode) {
    // NODES.BBS needs enough lines for node 36; with too few the read would stop at 202 and never
    // reach the DORINFO name.
    std::string many;
    for (int i = 0; i < 40; ++i) many += "COM1\r\n";
    nodes(many);
    write_bbs("DORINFOA.DEF", join(bbsfix::dorinfo()));
    write_bbs("DORINFO0.DEF", join(bbsfix::dorinfo({{11, "7"}})));
    // Node 10 is past the digits and uses the letter A.
    EXPECT_EQ(run("QBBS", 10), 0);
    EXPECT_EQ(terminal_state().callerInfo.securityLevel, 50);
    EXPECT_EQ(run("QBBS", 0), 0);
    EXPECT_EQ(terminal_state().callerInfo.securityLevel, 7);
    // Node 11 would need DORINFOB.DEF, which was not written.
    EXPECT_EQ(run("QBBS", 11), 218);
    // Nodes above 35 have no DORINFO name: refused as a file that cannot be opened.
    write_bbs("DORINFO36.DEF", join(bbsfix::dorinfo()));
    EXPECT_EQ(run("QBBS", 36), 218);
    // Blank records for 40 nodes, so that RBBS gets past MESSAGES and fails at DORINFO with its
    // own code, 212.
    write_bbs("MESSAGES", std::string(128 * 40, ' '));
    EXPECT_EQ(run("RBBS", 36), 212);
}

TEST_F(ReaderTest, RbbsMessagesAndDorinfo) {
    // The errors follow the order of reading: first MESSAGES missing, then its record incomplete,
    // then DORINFO missing, then DORINFO too short. Each step below mends the last fault and meets
    // the next.
    EXPECT_EQ(run("RBBS"), 210);
    // Node 1's record starts at byte 128, and only five bytes are there.
    write_bbs("MESSAGES", messages_record("", ' ', ' ', ' ') + "short");
    EXPECT_EQ(run("RBBS"), 211);  // node 1's record is cut short
    // A complete record for node 1. Its name is one that must not show up later, as this reader
    // takes the name from DORINFO1.DEF.
    write_bbs("MESSAGES", std::string(128, ' ') + messages_record("IGNORED", '1', '0', '0'));
    EXPECT_EQ(run("RBBS"), 212);
    write_bbs("DORINFO1.DEF", join(bbsfix::lines(11)));
    EXPECT_EQ(run("RBBS"), 213);
    write_bbs("DORINFO1.DEF", join(bbsfix::dorinfo({{10, "12"}})));
    ASSERT_EQ(run("RBBS"), 0);
    // These three come from the MESSAGES record, at 32, 34 and 58.
    EXPECT_EQ(terminal_state().callerInfo.sysopAvailable, '1');
    EXPECT_EQ(terminal_state().callerInfo.sysopAnnoy, '0');
    EXPECT_EQ(terminal_state().callerInfo.sysopSnoop, '0');
    EXPECT_EQ(terminal_state().callerInfo.graphicsLevel, 12);  // the whole number
    EXPECT_EQ(std::string(terminal_state().callerInfo.callerName), name31("JEAN TREMBLAY"));
    EXPECT_EQ(terminal_state().callerInfo.timeToLeave, kNoon + 45 * 60);
    EXPECT_FALSE(host->console_.cursorVisible);  // the sysop does not watch
}

// RBBS 15: MESSAGES, USERS, PASSWRDS --------------------------------------------------------

std::string users_record(const std::string& name, int security, char graphics, int options,
                         int minutesUsed) {
    // Builds one 128-byte USERS record. The numbers are 16 bits, low byte first, and the graphics
    // level is a digit character.
    std::string record(128, ' ');
    record.replace(0, name.size(), name);
    bbsfix::put_le16(record, 46, security);
    record[53] = graphics;
    bbsfix::put_le16(record, 56, options);
    bbsfix::put_le16(record, 126, minutesUsed);
    return record;
}

TEST_F(ReaderTest, Rbbs15Files) {
    // The record at 128 x node belongs to that node, except that node 0 shares node 1's. Four
    // records make 512 bytes.
    std::string messages = std::string(128, ' ');
    messages += messages_record("JEAN TREMBLAY", '1', '1', '1');  // nodes 0 and 1
    messages += std::string(128, ' ');
    messages += messages_record("MARIE CURIE", '0', '1', '1');  // node 3
    write_bbs("MESSAGES", messages);
    std::string many;
    // Four lines, so that node 4 passes NODES.BBS and its failure below comes from MESSAGES.
    for (int i = 0; i < 4; ++i) many += "COM1\r\n";
    nodes(many);

    // MESSAGES gives a name, but there is no USERS to look it up in.
    EXPECT_EQ(run("RBBS15"), 206);
    write_bbs("USERS", users_record("SOMEBODY ELSE", 10, '2', 0, 0));
    // An empty type with a BBS directory selects this same reader. The caller is not among the
    // users.
    EXPECT_EQ(run(""), 207);
    // The name is in small letters here and in capitals in MESSAGES, so the search must ignore
    // case. It also has to pass over the first record.
    write_bbs("USERS", users_record("SOMEBODY ELSE", 10, '2', 0, 0) +
                           users_record("jean tremblay", 10, '2', 12, 20) +
                           users_record("MARIE CURIE", 30, '0', 4, 0));
    // The user is found, and his security level now needs PASSWRDS.
    EXPECT_EQ(run("RBBS15"), 208);
    // One line is for level 20 and the other has no fields, so level 10 is not found.
    write_bbs("PASSWRDS", "PW1,20,90\r\nNOCOMMA\r\n");
    EXPECT_EQ(run("RBBS15"), 209);
    // The overlong line must be skipped whole; if its rest were read as new lines, or it stopped
    // the search, the line for level 10 could be missed.
    write_bbs("PASSWRDS", "PW1,20,90\r\n" + std::string(300, 'x') + "\r\nSECRET,10,60\r\n");
    for (int node : {0, 1}) {
        ASSERT_EQ(run("RBBS15", node), 0) << node;
        EXPECT_EQ(std::string(terminal_state().callerInfo.callerName), name31("JEAN TREMBLAY"));
        EXPECT_EQ(terminal_state().callerInfo.securityLevel, 10);
        EXPECT_EQ(terminal_state().callerInfo.graphicsLevel, 2);
        // The options are 12, which is 8 + 4. The 4 gives eight nulls after a line feed and the 8
        // asks for capitals only; the other caller has 4 alone.
        EXPECT_EQ(terminal_state().callerInfo.lineFeedNulls, 8);
        EXPECT_EQ(terminal_state().callerInfo.upperCaseOnly, 1);
        // He has used 20 minutes already, so he logged on 1200 seconds before noon.
        EXPECT_EQ(terminal_state().callerInfo.timeLoggedOn, kNoon - 1200);
        // His level allows 60 minutes, less the 20 used: 40 x 60 = 2400.
        EXPECT_EQ(terminal_state().callerInfo.timeToLeave, kNoon + 2400);
        EXPECT_EQ(terminal_state().callerInfo.timeEntered, kNoon);
        EXPECT_EQ(terminal_state().callerInfo.sysopAvailable, '1');
    }
    EXPECT_EQ(run("RBBS15", 3), 209);  // security 30 has no PASSWRDS line
    // Replaces the file, with line feeds alone, by one line for level 30.
    write_bbs("PASSWRDS", "A,30,15\n");
    ASSERT_EQ(run("RBBS15", 3), 0);
    EXPECT_EQ(std::string(terminal_state().callerInfo.callerName), name31("MARIE CURIE"));
    EXPECT_EQ(terminal_state().callerInfo.sysopAvailable, '0');
    EXPECT_EQ(terminal_state().callerInfo.lineFeedNulls, 8);
    EXPECT_EQ(terminal_state().callerInfo.upperCaseOnly, 0);
    EXPECT_EQ(terminal_state().callerInfo.graphicsLevel, 0);
    // 15 minutes allowed and none used: 900 seconds.
    EXPECT_EQ(terminal_state().callerInfo.timeToLeave, kNoon + 900);
    // Node 4's record would start at 512, exactly where the file ends.
    EXPECT_EQ(run("RBBS15", 4), 205);  // past the end of MESSAGES
    // Now the first file of the chain is missing, so USERS and PASSWRDS being good does not help.
    std::filesystem::remove(dir.path() / "BBS" / "MESSAGES");
    EXPECT_EQ(run("RBBS15"), 204);
}

// PCBoard ---------------------------------------------------------------------------------

TEST_F(ReaderTest, Pcboard12Fields) {
    std::string sys = bbsfix::pcboard_sys();
    // A flag is two characters, "-1" for yes and " 0" for no: the one at 0 says whether the sysop
    // watches, at 4 whether he is available and at 56 whether there are graphics.
    bbsfix::put(sys, 0, "-1");
    bbsfix::put(sys, 4, "-1");
    // 30 characters are written but the name field is 27 long, so the "XX" must not be read.
    bbsfix::put(sys, 14, "A NAME OF THIRTY CHARACTERS XX");
    bbsfix::put(sys, 56, "-1");
    // The time of logging on and the seconds allowed, here as plain integers.
    bbsfix::put_le32(sys, 72, 36000);
    bbsfix::put_le32(sys, 76, 3600);
    write_bbs("PCBOARD.SYS", sys);
    ASSERT_EQ(run("PCBOARD"), 0);
    EXPECT_EQ(std::string(terminal_state().callerInfo.callerName),
              name31("A NAME OF THIRTY CHARACTERS"));
    EXPECT_EQ(terminal_state().callerInfo.timeLoggedOn, 36000);
    // Counted from the logon and not from the present time: 36000 + 3600.
    EXPECT_EQ(terminal_state().callerInfo.timeToLeave, 39600);
    EXPECT_EQ(terminal_state().callerInfo.timeEntered, kNoon);
    // The test writes no security level; 100 is what the reader itself gives.
    EXPECT_EQ(terminal_state().callerInfo.securityLevel, 100);
    EXPECT_EQ(terminal_state().callerInfo.graphicsLevel, 2);
    EXPECT_EQ(terminal_state().callerInfo.sysopSnoop, '1');
    EXPECT_EQ(terminal_state().callerInfo.sysopAvailable, '1');
    EXPECT_EQ(terminal_state().callerInfo.sysopAnnoy, '0');

    // The times as PCBoard 12 writes them: BASIC singles (MKS$).
    const char logon[4] = {0x00, char(0xA0), 0x0C, char(0x90)};  // 36000
    // With the hidden bit the mantissa is 0xE10000, or 14745600, and 0x8C is 140: divided by
    // 2^(152 - 140) = 4096 it is 3600.
    const char allowed[4] = {0x00, 0x00, 0x61, char(0x8C)};      // 3600
    // The length is given because the bytes start with NULs, which would otherwise end the text at
    // once.
    sys.replace(72, 4, logon, 4);
    sys.replace(76, 4, allowed, 4);
    bbsfix::put(sys, 0, " 0");
    bbsfix::put(sys, 56, " 0");
    // Only the first six characters of the old name are overwritten. The name must end at the
    // carriage return, or the rest of the old one would follow it.
    bbsfix::put(sys, 14, "JEAN\r\n");
    write_bbs("PCBOARD.SYS", sys);
    ASSERT_EQ(run("pcboard"), 0);
    EXPECT_EQ(terminal_state().callerInfo.timeLoggedOn, 36000);
    EXPECT_EQ(terminal_state().callerInfo.timeToLeave, 39600);
    EXPECT_EQ(terminal_state().callerInfo.graphicsLevel, 0);
    EXPECT_EQ(terminal_state().callerInfo.sysopSnoop, '0');
    EXPECT_EQ(std::string(terminal_state().callerInfo.callerName), name31("JEAN"));
    EXPECT_EQ(host->console_.clears, 1);  // blanked: the sysop does not watch
    EXPECT_FALSE(host->console_.cursorVisible);

    // One byte less than the 128 that the reader needs.
    write_bbs("PCBOARD.SYS", sys.substr(0, 127));
    EXPECT_EQ(run("PCBOARD"), 215);
    std::filesystem::remove(dir.path() / "BBS" / "PCBOARD.SYS");
    EXPECT_EQ(run("PCBOARD"), 214);
}

TEST_F(ReaderTest, Pcboard14Fields) {
    struct Case {
        char graphics;
        int16_t level;
    };
    // A single character at 11. Y and a blank give graphics; N and the two digits tried do not.
    const Case cases[] = {{'Y', 2}, {'N', 0}, {'7', 0}, {'0', 0}, {' ', 2}};
    for (const Case& c : cases) {
        std::string sys = bbsfix::pcboard_sys();
        bbsfix::put(sys, 0, "-1");
        bbsfix::put(sys, 4, " 0");
        sys[11] = c.graphics;
        // The name goes in before the minutes because its field is 25 long: 84 + 25 = 109, and the
        // number overwrites the characters there.
        bbsfix::put(sys, 84, "A NAME OF THIRTY CHARACTERS XX");
        bbsfix::put_le16(sys, 109, 30);
        // Bytes after the first 128 must be ignored.
        write_bbs("pcboard.sys", sys + std::string(100, 'x'));
        ASSERT_EQ(run("PCBOARD14"), 0);
        EXPECT_EQ(terminal_state().callerInfo.graphicsLevel, c.level) << c.graphics;
        EXPECT_EQ(std::string(terminal_state().callerInfo.callerName),
                  name31("A NAME OF THIRTY CHARACTE"));
        // The minutes at 109 count from now, unlike the time allowed in the older format: 30 x 60
        // = 1800.
        EXPECT_EQ(terminal_state().callerInfo.timeToLeave, kNoon + 1800);
        EXPECT_EQ(terminal_state().callerInfo.timeLoggedOn, kNoon);
        EXPECT_EQ(terminal_state().callerInfo.securityLevel, 100);
        EXPECT_EQ(terminal_state().callerInfo.sysopSnoop, '1');
        EXPECT_EQ(terminal_state().callerInfo.sysopAvailable, '0');
    }
    write_bbs("pcboard.sys", std::string(64, 'x'));
    EXPECT_EQ(run("PCBOARD14"), 215);
}

// Every reader on junk: no overrun, and the fields stay within their buffers.
TEST_F(ReaderTest, JunkFilesStayInTheirBuffers) {
    std::string junk;
    // 37 is odd, so each run of 256 bytes holds all byte values once, NUL, line feed and carriage
    // return among them.
    for (int i = 0; i < 9000; ++i) junk += static_cast<char>((i * 37 + 11) % 256);
    const char* files[] = {"DOOR.SYS",    "CHAIN.TXT",    "CALLINFO.BBS",
                           "SFDOORS.DAT", "DORINFO1.DEF", "PCBOARD.SYS",
                           "MESSAGES",    "USERS",        "PASSWRDS"};
    // NODES.BBS is left as it was, so that each reader gets as far as its junk.
    for (const char* f : files) write_bbs(f, junk);
    for (const char* type :
         {"GAP", "WWIV", "WILDCAT", "SPITFIRE", "QBBS", "RBBS", "PCBOARD", "PCBOARD14", "RBBS15"}) {
        // The result is not looked at: a reader may refuse the junk or find something in it, as
        // long as it stays within its fields.
        run(type);
        // The closing NUL must survive whatever was copied as the name.
        EXPECT_EQ(terminal_state().callerInfo.callerName[31], '\0') << type;
        // "BBS" and the backslash added to it; a name running over its end could have changed it.
        EXPECT_EQ(std::strlen(terminal_state().callerInfo.bbsDirectory), 4u);
    }
}

}  // namespace
