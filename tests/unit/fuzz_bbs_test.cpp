// Damaged drop files of every BBS family, NODES.BBS and the supervisor's files through
// read_bbs_info: whatever the bytes, every field stays within its buffer, and the caller's
// times then drive the key wait without overflow.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bbs/bbs_info.h"
#include "bbs/bbs_state.h"
#include "bbs/monitor.h"
#include "bbs_fixtures.h"
#include "fuzz_mutate.h"
#include "terminal/caller_info.h"
#include "terminal/input.h"
#include "terminal/terminal_state.h"

namespace {

using bbsfix::join;

// Each test writes a set of good files, damages one of them many times over and reads the result
// through run, which resets the terminal and monitor state, calls the reader, checks the fixed
// buffers and, after a successful read with a non-zero comPort, waits for a key. fuzz_file repeats
// this for a whole set of variants and counts the reads that gave no error. Fatal assertions leave
// only the function they stand in, so the loops look at HasFatalFailure after each run. The RBBS
// files are built from records of 128 bytes padded with spaces.
std::string record128(const std::string& name) {
    std::string record(128, ' ');
    record.replace(0, name.size(), name);
    return record;
}

class FuzzBbsTest : public bbsfix::BbsDirTest {
  protected:
    FuzzBbsTest() { nodes(); }
    // The monitor state is cleared on the way out as well as in run, so what the last damaged file
    // left does not outlive the test.
    ~FuzzBbsTest() override { bbsfix::reset_monitor(); }

    // The fields that have fixed buffers end within them.
    static void check_fields() {
        // The name must have its terminator in the last byte, index 31, whatever stands before it.
        // The two directories may end anywhere, so strnlen looks for a terminator within the size
        // of the buffer and returns that full size when there is none.
        ASSERT_EQ(terminal::terminal_state().callerInfo.callerName[31], '\0');
        ASSERT_LT(strnlen(terminal::terminal_state().callerInfo.bbsDirectory,
                          sizeof terminal::terminal_state().callerInfo.bbsDirectory),
                  sizeof terminal::terminal_state().callerInfo.bbsDirectory);
        ASSERT_LT(
            strnlen(supervisor_state().namesDirectory, sizeof supervisor_state().namesDirectory),
            sizeof supervisor_state().namesDirectory);
    }

    // A key from the line after the reader: the wait computes with the times just read.
    void take_a_key() {
        // Both queues are emptied first, or a key left from the preceding variant could be taken
        // in place of this "x".
        host->line_.input.clear();
        host->console_.keys.clear();
        host->type_line("x", 10);
        const int key = terminal::get_key();
        // Damaged times may mean that the caller has no time left, so a negative event code is as
        // good an answer as the key.
        EXPECT_TRUE(key == 'x' || key < 0) << key;
        terminal::check_time_left();
    }

    // The resets come before the read so that a field the reader does not fill cannot keep a value
    // from the preceding variant. The fields are checked even when the reader returns an error,
    // since it may have filled some of them by then.
    int run(const char* type, int node = 1, const char* directory = "BBS") {
        fake::reset_terminal_state();
        bbsfix::reset_monitor();
        const int result = bbsfix::error_of(bbsfix::read_bbs(node, directory, type));
        check_fields();
        if (result == 0 && terminal::terminal_state().callerInfo.comPort != 0) take_a_key();
        return result;
    }

    // Writes each variant of `base` as `file` and reads it as `type`; returns how many
    // variants were read without an error code.
    int fuzz_file(const char* type, const std::string& file, const std::string& base, uint32_t seed,
                  int count = 1000) {
        fuzz::Mutator m(seed);
        int accepted = 0;
        for (const std::string& bytes : m.variants(base, count)) {
            write_bbs(file, bytes);
            if (run(type) == 0) ++accepted;
            // The failure is noted with the type, file and size, and the loop ends at the first
            // one, because HasFatalFailure stays true for the rest of the test.
            if (HasFatalFailure()) {
                ADD_FAILURE() << type << " " << file << " failed on " << bytes.size() << " bytes";
                return accepted;
            }
        }
        return accepted;
    }
};

TEST_F(FuzzBbsTest, LineOrientedDropFiles) {
    struct Case {
        const char* type;
        const char* file;
        std::string base;
    };
    const Case cases[] = {
        {"GAP", "DOOR.SYS", join(bbsfix::door_sys())},
        {"WWIV", "CHAIN.TXT", join(bbsfix::chain_txt())},
        {"QBBS", "DORINFO1.DEF", join(bbsfix::dorinfo())},
        {"WILDCAT", "CALLINFO.BBS", join(bbsfix::callinfo())},
        {"SPITFIRE", "SFDOORS.DAT", join(bbsfix::sfdoors())},
        {"SPITFIREK", "SFMAIN.DAT", join(bbsfix::sfdoors({}, 20), "\n")},
        {"DOOR32", "DOOR32.SYS", join(bbsfix::door32_sys())},
        {"DOOR32", "DOOR32.SYS", join(bbsfix::door32_sys({{4, "WWIV 5.7"}, {9, "3600"}}), "\n")},
    };
    uint32_t seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // At least one variant must be accepted; if the reader refused them all, the key wait
        // would not be tried for this type.
        EXPECT_GT(fuzz_file(c.type, c.file, c.base, seed++), 0);
    }
}

TEST_F(FuzzBbsTest, RbbsFiles) {
    // The caller's name stands in the second record, after a blank one. MESSAGES stays whole here
    // while DORINFO1.DEF is damaged.
    write_bbs("MESSAGES", record128("") + record128("JEAN TREMBLAY"));
    EXPECT_GT(fuzz_file("RBBS", "DORINFO1.DEF", join(bbsfix::dorinfo()), 11, 800), 0);

    std::string user = record128("JEAN TREMBLAY");
    bbsfix::put_le16(user, 46, 20);
    user[53] = '2';
    bbsfix::put_le16(user, 126, 15);
    write_bbs("USERS", record128("SOMEBODY") + user);
    write_bbs("PASSWRDS", "PW1,20,90\r\nSECRET,10,60\r\n");
    EXPECT_GT(fuzz_file("RBBS15", "MESSAGES", record128("") + record128("JEAN TREMBLAY"), 12, 800),
              0);
    // The preceding fuzz_file left its last damaged variant on the disk, so the good MESSAGES is
    // written again before USERS takes its turn. USERS is put back below for the same reason.
    write_bbs("MESSAGES", record128("") + record128("JEAN TREMBLAY"));
    EXPECT_GT(fuzz_file("RBBS15", "USERS", record128("SOMEBODY") + user, 13, 800), 0);
    write_bbs("USERS", record128("SOMEBODY") + user);
    EXPECT_GT(fuzz_file("RBBS15", "PASSWRDS", "PW1,20,90\r\nSECRET,10,60\r\n", 14, 800), 0);
}

TEST_F(FuzzBbsTest, PcboardSys) {
    std::string sys = bbsfix::pcboard_sys();
    bbsfix::put(sys, 14, "JEAN TREMBLAY");
    bbsfix::put(sys, 84, "JEAN TREMBLAY");
    bbsfix::put_le32(sys, 72, 40000);
    bbsfix::put_le32(sys, 76, 1800);
    bbsfix::put_le16(sys, 109, 30);
    EXPECT_GT(fuzz_file("PCBOARD", "PCBOARD.SYS", sys, 21), 0);
    EXPECT_GT(fuzz_file("PCBOARD14", "PCBOARD.SYS", sys, 22), 0);
    // The extremes of every time field.
    for (uint32_t v : {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0x7F000000u, 0xFF7FFFFFu}) {
        bbsfix::put_le32(sys, 72, v);
        bbsfix::put_le32(sys, 76, v);
        // The field has 16 bits, so only the low half of v goes in: 0x7FFFFFFF gives 0xFFFF and
        // 0x80000000 gives 0.
        bbsfix::put_le16(sys, 109, int(v & 0xFFFF));
        write_bbs("PCBOARD.SYS", sys);
        // Unlike the random variants, these files are damaged only in their times, and such values
        // must not make the reader refuse the file.
        EXPECT_EQ(run("PCBOARD"), 0);
        EXPECT_EQ(run("PCBOARD14"), 0);
    }
}

TEST_F(FuzzBbsTest, NodesFile) {
    write_bbs("DOOR.SYS", join(bbsfix::door_sys()));
    fuzz::Mutator m(31);
    for (const std::string& bytes : m.variants("COM1\r\nCOM2\r\nCOM3\r\n", 2000)) {
        write_bbs("NODES.BBS", bytes);
        // The undamaged file has three lines, so nodes 1 and 3 have one and 0, -7 and 99999 have
        // none. The result is not looked at, since either answer will do as long as the fields
        // keep their bounds.
        for (int node : {1, 3, 0, -7, 99999}) {
            run("GAP", node);
            if (HasFatalFailure()) return;
        }
    }
}

TEST_F(FuzzBbsTest, SupervisorFiles) {
    // No BBS directory: the supervisor's TIMEOFFx.DOR and NAMES.DOR name the caller.
    write_here("NODES.BBS", "COM1\r\n");
    std::filesystem::create_directories(dir.path() / "MON");
    // The file is 128 bytes long: 64 zero bytes, then the 13 letters of the name filled up with 51
    // more zeros. It lies in MON, the directory that the seventh line of the TIMEOFF text names.
    std::string names = std::string(64, '\0') + "JEAN TREMBLAY" + std::string(51, '\0');
    bbsfix::write_all(dir.path() / "MON" / "NAMES.DOR", names);
    const std::string timeoff = "50400\r\n2\r\n9\r\n9\r\n8\r\n2\r\nMON\r\nnote\r\n";
    fuzz::Mutator m(41);
    int accepted = 0;
    for (const std::string& bytes : m.variants(timeoff, 1000)) {
        write_here("TIMEOFF1.DOR", bytes);
        if (run("", 1, "") == 0) ++accepted;
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(accepted, 0);
    // The undamaged text comes back so that in the second loop the damage lies in NAMES.DOR alone.
    write_here("TIMEOFF1.DOR", timeoff);
    fuzz::Mutator n(42);
    for (const std::string& bytes : n.variants(names, 1000)) {
        bbsfix::write_all(dir.path() / "MON" / "NAMES.DOR", bytes);
        run("", 1, "");
        if (HasFatalFailure()) return;
    }
}

TEST_F(FuzzBbsTest, HostileArguments) {
    write_bbs("DOOR.SYS", join(bbsfix::door_sys()));
    const std::string longText(5000, 'D');
    const std::string slashes(79, '\\');
    // The arrays hold pointers into longText and slashes, so both strings must stay alive and
    // unchanged until the loops end.
    const char* directories[] = {"BBS",           "",        longText.c_str(),
                                 slashes.c_str(), "BBS\\\\", "\xFF\x1B[2J"};
    const char* types[] = {"GAP", "", longText.c_str(), "gap", "GAPX", "\xFF", "SPITFIREKX"};
    // Every node meets every directory and type, 11 x 6 x 7 = 462 runs, with DOOR.SYS itself
    // undamaged throughout.
    for (int node : {-32768, -7, -2, -1, 0, 1, 35, 36, 32767, 99999, 2147483647}) {
        for (const char* d : directories) {
            for (const char* t : types) {
                run(t, node, d);
                if (HasFatalFailure()) return;
            }
        }
    }
}

}  // namespace
