/*
 * Checks how the five lines of MIRABET.CFG become a CasinoConfig, and what is logged or shown when
 * they cannot be read. The fixture resets the shared casino_files() and visit_records() around
 * each test, because a read leaves earlier values in place for lines it does not reach. Most
 * expectations go through read_casino_config, which writes to MIRABET.ERR and the console.
 * load_casino_config is tested apart, as it only returns the failure and leaves the reporting to
 * its caller.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/casino_config.h"
#include "data/data_state.h"
#include "data/door_errors.h"
#include "data/error_log.h"
#include "data/player_record.h"
#include "data_support.h"
#include "support/fake_host.h"
#include "support/installed_door.h"
#include "terminal/caller_info.h"

using namespace data;

using testdir::read_all;

namespace {

// The values a CasinoConfig has before a file is read. Tests copy it over the shared one to start
// from a known state.
const CasinoConfig kBuiltIn{};

std::string padded(const std::string& name) {
    // The name must have at most 31 characters: the subtraction is unsigned, so a longer one would
    // wrap to a huge count and make std::string throw.
    return name + std::string(31 - name.size(), ' ');
}

class CasinoConfigTest : public ::testing::Test {
  protected:
    CasinoConfigTest() {
        // The members below are built before this body runs and destroyed after the destructor's
        // body, so the directory and the fake host are there for both.
        casino_files().casinoConfig = kBuiltIn;
        // Date and name head the expected log entry, "Dec 22 2026   CASINO", so both must be set
        // before a test logs anything.
        std::strcpy(visit_records().startDate, "Dec 22 2026");
        visit_records().currentPlayer = PlayerRecord();
        set_log_player_name(casino_files(), "CASINO");
    }
    ~CasinoConfigTest() override {
        // casino_files() and visit_records() outlive the fixture. Without this, a later test would
        // start with this one's values.
        casino_files().casinoConfig = kBuiltIn;
        visit_records().startDate[0] = '\0';
        visit_records().currentPlayer = PlayerRecord();
    }
    testdir::ScopedCasinoDir dir;
    fake::ScopedFakeHost host;
};

// One file content with the configuration expected after it is read. `present` tells a missing
// file from an empty one, which fail with different errors.
struct Case {
    const char* name;
    bool present;
    std::string file;
    const char* bbsName;
    const char* docFilePath;
    const char* bulletinPath;
    std::string sysopName;
    const char* editorPassword;
    const char* logged;  // the entry's message, or empty
    bool shown;
};

std::string repeat(char c, size_t n) {
    return std::string(n, c);
}

const Case kCases[] = {
    {"no file", false, "", "BBS", "MIRABET.DOC", "BULLET", padded("SYSOP"), "",
     "Erreur (100) - Peut pas ouvrir la configuration. [MNT01]", false},
    {"three lines", true, "Le Nid\r\nNID.DOC\r\nC:\\BBS\\BULL5\r\n", "Le Nid", "NID.DOC",
     "C:\\BBS\\BULL5", padded("SYSOP"), "",
     "Erreur (104) - Peut pas lire la configuration, ligne 4. [MNT01]", true},
    {"empty file", true, "", "BBS", "MIRABET.DOC", "BULLET", padded("SYSOP"), "",
     "Erreur (107) - Peut pas lire la configuration, ligne 1. [MNT01]", true},
    {"five lines, LF only", true, "Le Nid\nNID.DOC\nBULL\nJean Roy\nsecret\n", "Le Nid", "NID.DOC",
     "BULL", padded("Jean Roy"), "secret", "", false},
    {"last line without its end, a sixth ignored", true,
     "Le Nid\r\nNID.DOC\r\nBULL\r\nJean Roy\r\nsecret", "Le Nid", "NID.DOC", "BULL",
     padded("Jean Roy"), "secret", "", false},
    {"empty password line", true, "a\r\nb\r\nc\r\nd\r\n\r\nextra\r\n", "a", "b", "c", padded("d"),
     "", "", false},
    {"long lines are cut", true,
     repeat('B', 100) + "\r\nD\r\nU\r\n" + repeat('S', 40) + "\r\n" + repeat('P', 90) + "\r\n",
     "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB", "D", "U",
     repeat('S', 31),
     "PPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPP", "", false},
    {"a line past 254 characters goes on as the next line", true,
     repeat('x', 254) + "rest\r\nD\r\nU\r\nS\r\n",
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "rest", "D",
     padded("U"), "S", "", false},
    {"a NUL ends the content", true, std::string("Le\0Nid\r\nD\r\nU\r\nS\r\nP\r\n", 19), "Le", "D",
     "U", padded("S"), "P", "", false},
};

TEST_F(CasinoConfigTest, Cases) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Needed for each case, since lines that cannot be read keep what the case before left.
        casino_files().casinoConfig = kBuiltIn;
        // The log is compared whole, so an entry of the previous case would spoil it. The old
        // configuration must go too, or "no file" would find one.
        std::remove("MIRABET.ERR");
        std::remove("MIRABET.CFG");
        host->console_.written.clear();
        if (c.present) testdir::write_all("MIRABET.CFG", c.file);
        read_casino_config(casino_files(), visit_records(), "MNT01");
        EXPECT_STREQ(casino_files().casinoConfig.bbsName, c.bbsName);
        EXPECT_STREQ(casino_files().casinoConfig.docFilePath, c.docFilePath);
        EXPECT_STREQ(casino_files().casinoConfig.bulletinPath, c.bulletinPath);
        // Compared with its blanks, so the padding to 31 is checked as well.
        EXPECT_EQ(std::string(casino_files().casinoConfig.sysopName), c.sysopName);
        EXPECT_STREQ(casino_files().casinoConfig.editorPassword, c.editorPassword);
        // An entry is a heading line and a message line, each ended by CR LF. An empty message
        // means that the log must stay empty.
        std::string logged =
            *c.logged ? std::string("Dec 22 2026   CASINO\r\n") + c.logged + "\r\n" : "";
        EXPECT_EQ(read_all("MIRABET.ERR"), logged);
        // A configuration cut short is shown on the console as well as logged, while a missing one
        // is logged only.
        if (c.shown) {
            EXPECT_NE(host->console_.written.find(c.logged), std::string::npos);
        } else {
            EXPECT_EQ(host->console_.written, "");
        }
    }
}

TEST_F(CasinoConfigTest, ASecondReadKeepsTheFirstValuesOfTheLinesItCannotRead) {
    testdir::write_all("MIRABET.CFG", "Le Nid\r\nNID.DOC\r\nBULL\r\nJean Roy\r\nsecret\r\n");
    read_casino_config(casino_files(), visit_records(), "MNT01");
    testdir::write_all("MIRABET.CFG", "Autre BBS\r\n");
    read_casino_config(casino_files(), visit_records(), "CAS02");
    EXPECT_STREQ(casino_files().casinoConfig.bbsName, "Autre BBS");
    EXPECT_STREQ(casino_files().casinoConfig.docFilePath, "NID.DOC");
    EXPECT_EQ(std::string(casino_files().casinoConfig.sysopName), padded("Jean Roy"));
    EXPECT_STREQ(casino_files().casinoConfig.editorPassword, "secret");
    // The first read succeeded and logged nothing, so the log holds the second one's entry alone,
    // with the site tag of that call.
    EXPECT_EQ(read_all("MIRABET.ERR"),
              "Dec 22 2026   CASINO\r\n"
              "Erreur (106) - Peut pas lire la configuration, ligne 2. [CAS02]\r\n");
}

TEST_F(CasinoConfigTest, TheLoadLogsNothingAndSaysWhatTheVisitLogs) {
    const platform::Result<void> missing = load_casino_config(casino_files().casinoConfig);
    // Stops here if the load succeeds, as failure() is read next.
    ASSERT_FALSE(missing);
    EXPECT_EQ(error_text(missing.failure().number, "MNT01"),
              "Erreur (100) - Peut pas ouvrir la configuration. [MNT01]");
    // Searched from the slash on, which leaves open the directory that comes before the file name.
    EXPECT_NE(missing.failure().text().find("/MIRABET.CFG: No such file or directory"),
              std::string::npos);
    EXPECT_FALSE(config_failure_shown(missing.failure()));
    testdir::write_all("MIRABET.CFG", "Le Nid\r\nNID.DOC\r\n");
    const platform::Result<void> cut = load_casino_config(casino_files().casinoConfig);
    ASSERT_FALSE(cut);
    EXPECT_EQ(error_text(cut.failure().number, "MNT01"),
              "Erreur (105) - Peut pas lire la configuration, ligne 3. [MNT01]");
    EXPECT_TRUE(config_failure_shown(cut.failure()));
    EXPECT_NE(cut.failure().text().find("MIRABET.CFG: it ends before line 3"), std::string::npos);
    // Both failures came back to the caller without an entry in the log.
    EXPECT_FALSE(std::filesystem::exists("MIRABET.ERR"));
}

TEST_F(CasinoConfigTest, TheSampleConfigurationIsKnown) {
    // A file and the lines of it that are expected to be reported as the sample's. The password's
    // entry does not quote its value, unlike those for the names.
    struct SampleCase {
        const char* file;
        std::vector<std::string> lines;
    } cases[] = {
        // The examples' and the demo casino's file, as shipped.
        {"Le BBS de Demonstration\r\nMIRABET.DOC\r\nBULLET\r\nSYSOP\r\ndemo\r\n",
         {"line 1, the BBS's name, \"Le BBS de Demonstration\"",
          "line 4, the sysop's name, \"SYSOP\"",
          "line 5, the player editor's password, the sample's"}},
        // Only the name edited: the password is still the sample's.
        {"Le Nid\r\nMIRABET.DOC\r\nBULLET\r\nJean Roy\r\ndemo\r\n",
         {"line 5, the player editor's password, the sample's"}},
        // A sysop named SYSOP is no sign of the sample.
        {"Le Nid\r\nMIRABET.DOC\r\nBULLET\r\nSYSOP\r\nsecret\r\n", {}},
    };
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(c.file);
        // Starts each file from the built-in values, so that nothing from the previous one can be
        // taken for a sample line.
        casino_files().casinoConfig = kBuiltIn;
        testdir::write_all("MIRABET.CFG", c.file);
        ASSERT_TRUE(load_casino_config(casino_files().casinoConfig).ok());
        EXPECT_EQ(sample_config_lines(casino_files().casinoConfig), c.lines);
    }
}

}  // namespace
