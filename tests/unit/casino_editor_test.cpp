/*
 * Exercises the sysop's player editor from password prompt to saved bytes by queuing keystrokes on
 * a fake line and letting the real casino code run in a scratch directory. A fixture writes a
 * four-record player file plus its configuration, and resets the shared door, file, visit and
 * style state around each test. Key strings built by small helpers stand for menu choices. The
 * results are then read in several places: the raw bytes sent, the screen those bytes paint, the
 * error log, the player file and the in-memory records. Keys must be queued before the call under
 * test, because that call consumes them until it returns.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "casino/door_state.h"
#include "casino/player_editor.h"
#include "casino/sysop_status.h"
#include "data/casino_config.h"
#include "data/casino_files.h"
#include "data/data_state.h"
#include "data/player_record.h"
#include "data_support.h"
#include "games/games_state.h"
#include "support/fake_host.h"
#include "support/installed_door.h"
#include "support/occurrences.h"
#include "terminal/caller_info.h"
#include "terminal/terminal_state.h"
#include "terminal/time_routines.h"
#include "ui/screen_style.h"
#include "unit/games_fixture.h"

using namespace casino;
using namespace data;

namespace {

using testdir::bytes_of;
using testdir::read_all;
using testdir::write_all;

const CasinoConfig kBuiltInConfig{};
// The explicit length keeps the closing zero byte: 11 characters of date plus the zero make 12.
// Built from the literal alone, the string would stop before it.
const std::string kInfo("Dec 22 2026\0", 12);
const char* const kPassword = "Sesame";

// Builds a filled slot. The name is padded with spaces to 31 characters while the nickname is not,
// and the expected records and screens below depend on that difference. The pause index of 1
// appears on screen as 2.
PlayerRecord player(int16_t slot, const char* name, int32_t money) {
    PlayerRecord r;
    r.recordNumber = slot;
    std::snprintf(r.name, sizeof r.name, "%-31s", name);
    std::snprintf(r.nickname, sizeof r.nickname, "Nick%d", slot);
    std::strcpy(r.lastPlayDate, "Dec 21 2026");
    r.secondsToday = 600;
    r.visitsToday = 2;
    r.graphicsMode = 3;
    r.money = money;
    r.pauseIndex = 1;
    r.spareWord = 1;
    return r;
}

// Editor keys: the cursor to a line from the top, and Enter on it.
std::string to(int line) {
    return "7" + std::string(size_t(line), '2');
}
std::string choose(int line) {
    return to(line) + "\r";
}
// "1" jumps to the last line, the return to the casino, and Enter takes it. Almost every key
// sequence ends with this so that the editor returns normally instead of waiting for more input.
const std::string kLeave = "1\r";
// Lines count from 0, so 7 is "Joueur suivant" and 6, below, is "Joueur precedent".
const std::string kNext = choose(7);
const std::string kPrevious = choose(6);

// Shared setup for all the editor tests. The door, file, visit and style state lives behind global
// accessors and outlasts a test, so whatever a test changes there has to be put back in TearDown.
class EditorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        games_test::seat_caller();
        casino_files().casinoConfig = kBuiltInConfig;
        // The third slot is a default record, which the editor treats as free. The fourth carries
        // the sysop's name in lower case, so tests can tell a check on the name from a check on
        // the slot number.
        records = {player(1, "SYSOP", 10000), player(2, "ALICE", 500), PlayerRecord{},
                   player(4, "sysop", 42)};
        // Mode 0 must be set before the copy into currentPlayer, so that the file, the visiting
        // record and the style loaded with 0 agree. The expected screens are therefore the plain
        // ones unless a test changes the mode.
        records[0].graphicsMode = 0;
        visit_records().currentPlayer = records[0];
        visit_records().currentRecord = 1;
        ui::load_screen_style(ui_state().screenStyle, 0);
        door_state().editor.editorAllowed = true;
        door_state().editor.editorUnlocked = false;
        // The password is the fifth line of this file; the refusal cases below vary that line.
        write_all("MIRABET.CFG", std::string("Test BBS\r\nMIRABET.DOC\r\nBULLET\r\nSysop\r\n") +
                                     kPassword + "\r\n");
        write_all("CSINFO.DAT", kInfo);
        write_files();
    }
    // Runs while the fake host and the scratch directory still exist, since members are destroyed
    // only after TearDown. The files can thus be closed before their directory goes.
    void TearDown() override {
        close_casino_files(casino_files(), visit_records(), false, "CAS05");
        door_state().editor.editorAllowed = false;
        door_state().editor.editorUnlocked = false;
        visit_records().currentPlayer = PlayerRecord{};
        visit_records().currentRecord = 0;
        visit_records().editedPlayer = PlayerRecord{};
        visit_records().editedRecord = 0;
        casino_files().casinoConfig = kBuiltInConfig;
        ui::load_screen_style(ui_state().screenStyle, 0);
    }
    // Writes the records back to back with no header. A test that alters the records vector after
    // SetUp must call this again, or the file keeps the old contents.
    void write_files() {
        std::string file;
        for (const PlayerRecord& r : records) file += bytes_of(r);
        write_all("CSPLAYER.DAT", file);
    }
    // Runs the editor on the keys typed by the caller (the sysop on the line).
    bool edit(const std::string& keys) {
        open_casino_files(casino_files(), visit_records(), "MNT01");
        host->type_line(keys);
        return run_player_editor(casino_files(), visit_records(), ui_state().screenStyle);
    }
    std::string file() { return read_all("CSPLAYER.DAT"); }
    // Takes the record number from 1, as the editor does: record 3 starts at 2 *
    // kPlayerRecordSize. A file too short to reach that start makes substr throw.
    std::string record_in_file(int n) {
        return file().substr(size_t(n - 1) * kPlayerRecordSize, kPlayerRecordSize);
    }
    std::string log() { return read_all("MIRABET.ERR"); }
    std::string& sent() { return host->line_.sent; }
    bool shown(const std::string& text) { return sent().find(text) != std::string::npos; }
    // Replays everything sent so far onto an empty screen, so clearing sent() first limits the
    // picture to what is drawn afterwards. Columns and rows count from 0 here, while the escape
    // sequences count from 1: "\033[23;2H" is column 1, row 22.
    games_test::Screen screen() {
        games_test::Screen s;
        s.feed(sent());
        return s;
    }

    // The expected contents of the player file, with record n at index n - 1. Tests compare the
    // file against these, so they double as the "unchanged" reference.
    std::vector<PlayerRecord> records;
    fake::ScopedFakeHost host;
    testdir::ScopedCasinoDir dir;
};

// --- The password at the first Ctrl-E ---

TEST_F(EditorTest, NotTheSysopGetsNothing) {
    // Without this flag the request is refused before any question is asked, which is why neither
    // the line nor the log receives anything.
    door_state().editor.editorAllowed = false;
    open_casino_files(casino_files(), visit_records(), "MNT01");
    EXPECT_EQ(request_editor(door_state().editor, casino_files(), visit_records()),
              EditorAccess::kRefused);
    EXPECT_EQ(sent(), "");
    EXPECT_EQ(log(), "");
}

TEST_F(EditorTest, RightPasswordOpensForTheRestOfTheRun) {
    open_casino_files(casino_files(), visit_records(), "MNT01");
    // The sixth key is wrong, is rubbed out with a backspace and typed again. The echo is
    // therefore six stars, the erase sequence, and one more star.
    host->type_line("Sesamx\be\r");
    EXPECT_EQ(request_editor(door_state().editor, casino_files(), visit_records()),
              EditorAccess::kGranted);
    EXPECT_TRUE(door_state().editor.editorUnlocked);
    EXPECT_TRUE(shown("\033[23;2HEntrer le mot de passe: ******\b \b*\033[23;2H\033[K"));
    // The typed letters must reach neither the line nor, below, the log.
    EXPECT_EQ(sent().find("Sesam"), std::string::npos);
    EXPECT_NE(log().find("-> Entre du Editeur!"), std::string::npos);
    EXPECT_EQ(log().find("Sesam"), std::string::npos);

    sent().clear();
    EXPECT_EQ(request_editor(door_state().editor, casino_files(), visit_records()),
              EditorAccess::kGranted);  // no second question
    EXPECT_EQ(sent(), "");
}

// One refused attempt. The typed string must end with Enter, because the test cuts off its last
// character to get the bare guess.
struct RefusalCase {
    const char* name;
    const char* config;  // MIRABET.CFG, or null for none
    const char* typed;
};

class EditorRefusalTest : public EditorTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(EditorRefusalTest, IsLoggedAndShowsNothing) {
    const RefusalCase& c = GetParam();
    if (c.config == nullptr) {
        std::remove("MIRABET.CFG");
    } else {
        write_all("MIRABET.CFG", c.config);
    }
    open_casino_files(casino_files(), visit_records(), "MNT01");
    // Taken after the files are opened, so that the part cut out below holds only what the request
    // itself logged.
    std::string before = log();
    host->type_line(c.typed);
    EXPECT_EQ(request_editor(door_state().editor, casino_files(), visit_records()),
              EditorAccess::kRefused);
    EXPECT_FALSE(door_state().editor.editorUnlocked);
    std::string entry = log().substr(before.size());
    EXPECT_NE(entry.find("-> Acces interdit a l'Editeur!\r\n"), std::string::npos);
    std::string typed(c.typed, std::strlen(c.typed) - 1);  // without the Enter
    // Searching for an empty string succeeds at position 0, so the cases that type only Enter have
    // to skip these two checks.
    if (!typed.empty()) {
        EXPECT_EQ(entry.find(typed), std::string::npos);
        EXPECT_EQ(sent().find(typed), std::string::npos);
    }
    // The prompt row is blank again after a refusal; the caller sees no message.
    EXPECT_EQ(screen().text(1, 22, 40), std::string(40, ' '));
}

const char* const kFullConfig = "B\r\nD\r\nU\r\nSysop\r\nSesame\r\n";

// The comparison is exact: a missing last letter, another case or an extra character all refuse.
// An absent file or an empty fifth line must not be opened by an empty entry, and a fifth line
// starting with "~TIME_WARNING" is refused even when typed exactly.
INSTANTIATE_TEST_SUITE_P(
    Password, EditorRefusalTest,
    ::testing::Values(RefusalCase{"Wrong", kFullConfig, "Sesam\r"},
                      RefusalCase{"OtherCase", kFullConfig, "sesame\r"},
                      RefusalCase{"Longer", kFullConfig, "Sesame!\r"},
                      RefusalCase{"NoConfigEmptyLine", nullptr, "\r"},
                      RefusalCase{"NoConfigAnything", nullptr, "Sesame\r"},
                      RefusalCase{"EmptyLineFive", "B\r\nD\r\nU\r\nSysop\r\n\r\n", "\r"},
                      RefusalCase{"TokenAsPassword", "B\r\nD\r\nU\r\nSysop\r\n~TIME_WARNING\r\n",
                                  "~TIME_WARNING\r"}),
    [](const ::testing::TestParamInfo<RefusalCase>& p) { return p.param.name; });

TEST_F(EditorTest, AWrongPasswordCostsThreeSecondsAndTheGuessesTypedMeanwhile) {
    open_casino_files(casino_files(), visit_records(), "MNT01");
    host->type_line("Sesam\r");
    // Keys arrive 100 ms apart by default, so Enter, the sixth key, comes at 600 ms.
    const int64_t enter = host->clock_.ms + 600;  // when the Enter arrives
    // Even at 14 keys of 150 ms, the last one comes 2100 ms after the Enter, well inside the 3000
    // ms pause.
    host->type_line("Sesame\rSesame\r", 150);     // typed ahead, within the pause
    EXPECT_EQ(request_editor(door_state().editor, casino_files(), visit_records()),
              EditorAccess::kRefused);
    EXPECT_GE(host->clock_.ms - enter, 3000);
    EXPECT_LT(host->clock_.ms - enter, 3100);
    EXPECT_TRUE(host->line_.input.empty());  // thrown away, not taken for the next try
    const std::string screenBytes = sent();
    EXPECT_EQ(screenBytes.find("*******"), std::string::npos);
    // The next Ctrl-E asks again, and the right password opens.
    host->type_line("Sesame\r");
    EXPECT_EQ(request_editor(door_state().editor, casino_files(), visit_records()),
              EditorAccess::kGranted);
    EXPECT_EQ(sent().substr(0, screenBytes.size()), screenBytes);
}

// The pause has to watch the carrier while it waits. Enter comes at 200 ms and the line drops at
// 1200 ms, so exactly 1000 ms pass instead of 3000, and the result is the end of the visit rather
// than a plain refusal.
TEST_F(EditorTest, AHangUpDuringThePauseEndsItAtOnce) {
    open_casino_files(casino_files(), visit_records(), "MNT01");
    host->type_line("x\r");
    const int64_t enter = host->clock_.ms + 200;
    host->drop_carrier(1200);
    EXPECT_EQ(request_editor(door_state().editor, casino_files(), visit_records()),
              EditorAccess::kVisitEnds);
    EXPECT_EQ(host->clock_.ms - enter, 1000);
}

// An unfinished entry also counts as a refused attempt in the log, although the result returned is
// the end of the visit.
TEST_F(EditorTest, LineEventAtThePasswordEndsTheVisit) {
    open_casino_files(casino_files(), visit_records(), "MNT01");
    host->type_line("Ses");  // then 180 seconds of silence
    EXPECT_EQ(request_editor(door_state().editor, casino_files(), visit_records()),
              EditorAccess::kVisitEnds);
    EXPECT_FALSE(door_state().editor.editorUnlocked);
    EXPECT_TRUE(shown("Erreur - Pas de ligne, Fin de la Partie!!!"));
    EXPECT_NE(log().find("-> Acces interdit a l'Editeur!"), std::string::npos);
}

TEST_F(EditorTest, PasswordLineHoldsEightyCharacters) {
    std::string longPassword(80, 'p');
    write_all("MIRABET.CFG", "B\r\nD\r\nU\r\nSysop\r\n" + std::string(79, 'p') + "\r\n");
    open_casino_files(casino_files(), visit_records(), "MNT01");
    // 85 keys are typed but only 80 are kept and echoed; the star counts below fix that limit from
    // both sides. The 80 kept still differ from the 79 in the file, so the final character counts
    // in the comparison.
    host->type_line(longPassword + "ppppp\r");
    EXPECT_EQ(request_editor(door_state().editor, casino_files(), visit_records()),
              EditorAccess::kRefused);  // 80 typed, 79 in the file
    EXPECT_NE(sent().find(std::string(80, '*')), std::string::npos);
    EXPECT_EQ(sent().find(std::string(81, '*')), std::string::npos);
    sent().clear();
    host->type_line(std::string(79, 'p') + "\r");
    EXPECT_EQ(request_editor(door_state().editor, casino_files(), visit_records()),
              EditorAccess::kGranted);
}

// --- The editor screen and the walk through the file ---

TEST_F(EditorTest, ScreenOfTheFirstRecord) {
    EXPECT_FALSE(edit(kLeave));
    games_test::Screen s = screen();
    EXPECT_EQ(s.text(15, 6, 43), "S E L E C T I O N   D E   L ' E D I T E U R");
    EXPECT_EQ(s.text(15, 7, 44), std::string(43, '=') + " ");
    // The name line ends with 26 spaces because "SYSOP" is padded to 31 characters. The cursor
    // mark is on the last line, where kLeave put it.
    const std::string lines[11] = {
        "[ ]  Nom du joueur       : SYSOP" + std::string(26, ' '),
        "[ ]  Surnom du joueur    : Nick1",
        "[ ]  Derniere date jouer : Dec 21 2026",
        "[ ]  Votre reste d'argent: $10000",
        "[ ]  Votre graphique     : 0 (Sans Graphique)",
        "[ ]  Votre pause         : 2",
        "[ ]  Joueur precedent",
        "[ ]  Joueur suivant",
        "[ ]  Joueur detruit",
        "[ ]  Sauvegarder Joueur",
        "[x]  Retourner au Casino",
    };
    for (int i = 0; i < 11; ++i) {
        // One cell more than the expected text is read, so anything left over right after a line
        // fails the test.
        EXPECT_EQ(s.text(16, 8 + i, int(lines[i].size()) + 1), lines[i] + " ") << i;
    }
}

// Both the visiting record and the loaded style are switched to mode 3. The rule then uses
// character 205, the double horizontal line of the IBM character set, in place of "=".
TEST_F(EditorTest, ColourModeDrawsTheHeaderAndTheDoubleRule) {
    visit_records().currentPlayer.graphicsMode = 3;
    ui::load_screen_style(ui_state().screenStyle, 3);
    EXPECT_FALSE(edit("*" + kLeave));
    EXPECT_EQ(screen().text(15, 7, 43), std::string(43, char(205)));
    // The header at the start and again after "*".
    EXPECT_EQ(fake::occurrences(sent(), "T O L V A N E"), 2u);
    EXPECT_TRUE(shown("\033[1;36m"));  // colour 3: cyan
}

TEST_F(EditorTest, AFreeSlotShowsOnlyItsNameLineAndRefusesEverything) {
    std::string keys = kNext + kNext;  // record 3
    for (int line = 0; line < 6; ++line) keys += choose(line);
    keys += choose(8) + choose(9) + kLeave;
    EXPECT_FALSE(edit(keys));
    EXPECT_EQ(visit_records().editedRecord, 3);
    games_test::Screen s = screen();
    EXPECT_EQ(s.text(16, 8, 44), "[ ]  Nom du joueur       : <Joueur Effacer> ");
    EXPECT_EQ(s.text(16, 9, 28), "[ ]  Surnom du joueur    :  ");
    EXPECT_EQ(s.text(16, 11, 30), "[ ]  Votre reste d'argent:    ");
    EXPECT_EQ(fake::occurrences(sent(), "Erreur - Vous ne pouvez pas editer un joueur effacer!\a"),
              6u);
    EXPECT_TRUE(shown("Erreur - Vous pouvez pas effacer un joueur effacer!\a"));
    EXPECT_TRUE(shown("Erreur - Vous ne pouvez pas sauvegarder un joueur effacer!\a"));
    // None of the field prompts beginning this way may appear: the refusal comes before the
    // question, not after an entry.
    EXPECT_FALSE(shown("Entrer le"));
    EXPECT_EQ(record_in_file(3), bytes_of(PlayerRecord{}));
}

TEST_F(EditorTest, WalkStopsAtBothEnds) {
    EXPECT_FALSE(edit(kPrevious + kNext + kNext + kNext + kNext + kPrevious + kLeave));
    EXPECT_TRUE(shown("\033[23;2HDepart du joueur!\a\033[23;2H\033[K"));
    EXPECT_TRUE(shown("\033[23;2HFin du joueur!\a\033[23;2H\033[K"));
    EXPECT_EQ(visit_records().editedRecord, 3);  // 1, 1, 2, 3, 4, 4 (end), then back to 3
    EXPECT_EQ(screen().text(43, 8, 16), "<Joueur Effacer>");
}

TEST_F(EditorTest, CursorKeysStopAtTheEndsAndOtherKeysDoNothing) {
    // Up at line 0, then far down: on line 10; letters and other digits are ignored.
    EXPECT_FALSE(edit("8" + std::string(14, '2') + "a3456x9\r"));
    EXPECT_FALSE(shown("Entrer le"));
}

// Record 2 gets an unsaved credit of 777, then the walk goes to record 3 and back. Each move reads
// the record from the file, so 500 returns and nothing was written.
TEST_F(EditorTest, MovingToAnotherRecordDropsUnsavedChanges) {
    EXPECT_FALSE(edit(kNext + choose(3) + "777\r" + kNext + kPrevious + kLeave));
    EXPECT_EQ(visit_records().editedRecord, 2);
    EXPECT_EQ(visit_records().editedPlayer.money, 500);
    EXPECT_EQ(file(), bytes_of(records[0]) + bytes_of(records[1]) + bytes_of(records[2]) +
                          bytes_of(records[3]));
}

// With an empty file the editor cannot read its first record. It logs the failure and throws
// rather than showing an empty record.
TEST_F(EditorTest, MissingFirstRecordIsFatal) {
    write_all("CSPLAYER.DAT", "");
    EXPECT_THROW(edit(kLeave), DataFatalError);
    EXPECT_NE(log().find("Erreur (129) - Peut pas lire le record 1 des joueurs. [EDT01]"),
              std::string::npos);
}

// --- Each field's prompt and check ---

struct FieldCase {
    const char* name;
    int line;
    const char* entry;
    const char* error;                          // null: accepted
    std::function<void(PlayerRecord&)> expect;  // what the accepted entry changes
};

class EditorFieldTest : public EditorTest, public ::testing::WithParamInterface<FieldCase> {};

const char* const kPrompts[6] = {
    "Entrer le nouveau nom: ",          "Entrer le nouveau surnom: ",
    "Entrer la nouvelle date: ",        "Entrer le nouveau credit: ",
    "Entrer le mode graphique (0-3): ", "Entrer le nouveau delais (1-5): ",
};

TEST_P(EditorFieldTest, ChecksAndStores) {
    const FieldCase& c = GetParam();
    // Starting from -1 makes it visible when an entry clears the flag. Cases that don't mention
    // the flag thereby require it to stay -1.
    records[1].brokeFlag = -1;
    write_files();
    // Record 2, edit the line, then save it.
    EXPECT_FALSE(edit(kNext + choose(c.line) + c.entry + "\r" + choose(9) + kLeave));
    EXPECT_TRUE(shown(std::string("\033[23;2H") + kPrompts[c.line] + c.entry + "\033[23;2H\033[K"));
    PlayerRecord expected = records[1];
    if (c.error != nullptr) {
        EXPECT_TRUE(shown(std::string("\033[23;2H") + c.error + "\033[23;2H\033[K"));
    } else if (c.expect) {
        c.expect(expected);
    }
    // Comparing all the bytes of the record also catches a change to a field that the entry should
    // not touch.
    EXPECT_EQ(record_in_file(2), bytes_of(expected));
    EXPECT_TRUE(shown("Record du joueur sauvegarder!"));
}

// Pads as player() does; the size 32 is 31 characters and the closing zero.
void name_of(PlayerRecord& r, const char* name) {
    std::snprintf(r.name, 32, "%-31s", name);
}

// The cases sit on both sides of each limit. Names and nicknames take 31 characters but not 32,
// and a date is judged by its length of 11 alone. A credit of 4294967296 is 2^32, which would
// become 0 if cut to 32 bits, so it must be refused and not stored. Pauses are typed as 1 to 5 and
// stored as 0 to 4.
INSTANTIATE_TEST_SUITE_P(
    Fields, EditorFieldTest,
    ::testing::Values(
        FieldCase{"NameUpperCasedAndNotBroke", 0, "alice b-2", nullptr,
                  [](PlayerRecord& r) {
                      // The name is stored in upper case, and an accepted new name also clears the
                      // broke flag.
                      name_of(r, "ALICE B-2");
                      r.brokeFlag = 0;
                  }},
        FieldCase{"Name31", 0, "abcdefghijklmnopqrstuvwxyz12345", nullptr,
                  [](PlayerRecord& r) {
                      name_of(r, "ABCDEFGHIJKLMNOPQRSTUVWXYZ12345");
                      r.brokeFlag = 0;
                  }},
        FieldCase{"Name32", 0, "abcdefghijklmnopqrstuvwxyz123456", "Erreur - Nom trop long!\a",
                  nullptr},
        FieldCase{"NameEmptyKeepsIt", 0, "", nullptr, nullptr},
        FieldCase{"NicknameAsTyped", 1, "la Reine", nullptr,
                  [](PlayerRecord& r) { std::strcpy(r.nickname, "la Reine"); }},
        FieldCase{
            "Nickname31", 1, "1234567890123456789012345678901", nullptr,
            [](PlayerRecord& r) { std::strcpy(r.nickname, "1234567890123456789012345678901"); }},
        FieldCase{"Nickname32", 1, "12345678901234567890123456789012",
                  "Erreur - Surnom trop long!\a", nullptr},
        FieldCase{"DateAnyElevenCharacters", 2, "xyz 99 abcd", nullptr,
                  [](PlayerRecord& r) { std::strcpy(r.lastPlayDate, "xyz 99 abcd"); }},
        FieldCase{"DateTooShort", 2, "Jan 1 2027", "Erreur - Le format doit etre 'MMM JJ AAAA'\a",
                  nullptr},
        FieldCase{"DateEmpty", 2, "", "Erreur - Le format doit etre 'MMM JJ AAAA'\a", nullptr},
        FieldCase{"CreditZero", 3, "0", nullptr, [](PlayerRecord& r) { r.money = 0; }},
        FieldCase{"CreditLargest", 3, "2147483647", nullptr,
                  [](PlayerRecord& r) { r.money = 2147483647; }},
        FieldCase{"CreditNotANumberIsZero", 3, "abc", nullptr,
                  [](PlayerRecord& r) { r.money = 0; }},
        FieldCase{"CreditNegative", 3, "-1", "Erreur - Credit ilegal!\a", nullptr},
        FieldCase{"CreditPast32Bits", 3, "4294967296", "Erreur - Credit ilegal!\a", nullptr},
        FieldCase{"CreditEmptyKeepsIt", 3, "", nullptr, nullptr},
        FieldCase{"ModeZeroMarksBroke", 4, "0", nullptr,
                  [](PlayerRecord& r) {
                      // Mode 0 goes with a flag of -1, while the accepted mode 2 below clears it,
                      // so these two fields change together.
                      r.graphicsMode = 0;
                      r.brokeFlag = -1;
                  }},
        FieldCase{"ModeTwoClearsBroke", 4, "2", nullptr,
                  [](PlayerRecord& r) {
                      r.graphicsMode = 2;
                      r.brokeFlag = 0;
                  }},
        FieldCase{"ModeFour", 4, "4", "Erreur - Mode graphique ilegal!\a", nullptr},
        FieldCase{"ModeNegative", 4, "-1", "Erreur - Mode graphique ilegal!\a", nullptr},
        FieldCase{"PauseFive", 5, "5", nullptr, [](PlayerRecord& r) { r.pauseIndex = 4; }},
        FieldCase{"PauseOne", 5, "1", nullptr, [](PlayerRecord& r) { r.pauseIndex = 0; }},
        FieldCase{"PauseZero", 5, "0", "Erreur - Delais illegal!\a", nullptr},
        FieldCase{"PauseSix", 5, "6", "Erreur - Delais illegal!\a", nullptr}),
    [](const ::testing::TestParamInfo<FieldCase>& p) { return p.param.name; });

TEST_F(EditorTest, AnAcceptedEntryRedrawsItsLine) {
    // Nothing is saved here: the lines must show the new values from the record in memory as soon
    // as each entry is accepted.
    EXPECT_FALSE(edit(kNext + choose(3) + "1234\r" + choose(4) + "1\r" + kLeave));
    games_test::Screen s = screen();
    const std::string money = "[ ]  Votre reste d'argent: $1234";
    const std::string mode = "[ ]  Votre graphique     : 1 (Graphique MacIntosh)";
    EXPECT_EQ(s.text(16, 11, int(money.size()) + 1), money + " ");
    EXPECT_EQ(s.text(16, 12, int(mode.size()) + 1), mode + " ");
}

// --- Delete and save, seen in the file ---

TEST_F(EditorTest, DeleteFreesTheSlotWithTheUnsavedChanges) {
    EXPECT_FALSE(edit(kNext + choose(3) + "99\r" + choose(8) + kLeave));
    PlayerRecord expected = records[1];
    // Deleting only zeroes the record number. The slot keeps its place in the file and its other
    // fields, including the unsaved credit of 99, and the number 0 is what makes the screen show
    // it as erased.
    expected.recordNumber = 0;
    expected.money = 99;
    EXPECT_EQ(file(), bytes_of(records[0]) + bytes_of(expected) + bytes_of(records[2]) +
                          bytes_of(records[3]));
    EXPECT_EQ(screen().text(16, 8, 44), "[ ]  Nom du joueur       : <Joueur Effacer> ");
}

// Deletion is barred by name without regard to case, so record 4 is protected as well even though
// it is not the slot being played.
TEST_F(EditorTest, TheSysopsRecordCannotBeDeletedInAnyCase) {
    // Record 1 is the sysop's; record 4 holds the sysop's name in lower case.
    EXPECT_FALSE(edit(choose(8) + kNext + kNext + kNext + choose(8) + kLeave));
    EXPECT_EQ(fake::occurrences(sent(), "Erreur - Vous pouvez pas effacer ton record du joueur!\a"),
              2u);
    EXPECT_EQ(file(), bytes_of(records[0]) + bytes_of(records[1]) + bytes_of(records[2]) +
                          bytes_of(records[3]));
}

// When the edited slot is the one being played, saving must also refresh currentPlayer; otherwise
// the visit would go on with the old credit and pause. The typed pause of 4 is stored as 3.
TEST_F(EditorTest, SavingTheSysopsOwnRecordUpdatesTheVisitingRecord) {
    EXPECT_FALSE(edit(choose(3) + "123456\r" + choose(5) + "4\r" + choose(9) + kLeave));
    PlayerRecord expected = records[0];
    expected.money = 123456;
    expected.pauseIndex = 3;
    EXPECT_EQ(record_in_file(1), bytes_of(expected));
    EXPECT_EQ(bytes_of(visit_records().currentPlayer), bytes_of(expected));
    EXPECT_TRUE(shown("\033[23;2HRecord du joueur sauvegarder!\033[23;2H\033[K"));
}

TEST_F(EditorTest, ANewModeOfTheSysopsOwnRecordLoadsItsStyleAtOnce) {
    // From plain to IBM colour and back: the markers and the rule follow the record.
    EXPECT_FALSE(edit(choose(4) + "3\r" + choose(9) + kLeave));
    EXPECT_EQ(visit_records().currentPlayer.graphicsMode, 3);
    // After the three characters of the marker the cursor moves back two, so it rests on the mark
    // between the brackets.
    EXPECT_STREQ(ui_state().screenStyle.markerSelected, "\033[1m[\x04]\033[2D");
    EXPECT_STREQ(ui_state().screenStyle.fgColour[9], "\033[1;34m");
    EXPECT_EQ(std::string(ui_state().screenStyle.horizontalRule), std::string(78, '\xC4'));
    // The header and the rule are drawn again in the new mode.
    EXPECT_EQ(screen().text(0, 0, 2), "\xC9\xCD");
    EXPECT_EQ(screen().text(1, 21, 3), "\xC4\xC4\xC4");
    // Dropping the earlier bytes means the screen checked below is painted by the second run
    // alone, so the header, rule and menu seen there were really drawn again.
    host->line_.sent.clear();
    EXPECT_FALSE(edit(choose(4) + "1\r" + choose(9) + kLeave));
    EXPECT_STREQ(ui_state().screenStyle.markerSelected, "\033[1m[x]\033[2D");
    EXPECT_EQ(std::string(ui_state().screenStyle.horizontalRule), std::string(78, '-'));
    EXPECT_EQ(screen().text(0, 0, 2), "==");
    EXPECT_EQ(screen().text(1, 21, 3), "---");
    EXPECT_EQ(screen().text(16, 8, 3), "[ ]");  // the editor itself drawn again
}

TEST_F(EditorTest, TheEndOfTheFileShowsTheRecordAsReadAgain) {
    // An unsaved credit on the last record, then "Joueur suivant": the copy is read
    // again, and its money line shows the money of the file, not the one typed.
    EXPECT_FALSE(edit(kNext + kNext + kNext + choose(3) + "777\r" + kNext + kLeave));
    EXPECT_EQ(visit_records().editedRecord, 4);
    EXPECT_EQ(visit_records().editedPlayer.money, 42);
    // The shorter "$42" replaces "$777", so the spaces after it prove that the last 7 was wiped.
    EXPECT_EQ(screen().text(43, 11, 8), "$42     ");
}

// The visiting record is matched by slot number, unlike the deletion check, which goes by name.
TEST_F(EditorTest, SavingAnotherRecordLeavesTheVisitingRecordAlone) {
    // Record 4 carries the sysop's name but is not the slot being played.
    EXPECT_FALSE(edit(kNext + kNext + kNext + choose(3) + "7\r" + choose(9) + kLeave));
    PlayerRecord expected = records[3];
    expected.money = 7;
    EXPECT_EQ(record_in_file(4), bytes_of(expected));
    EXPECT_EQ(bytes_of(visit_records().currentPlayer), bytes_of(records[0]));
}

// --- Line events in the editor ---

TEST_F(EditorTest, LostLineEndsTheEditorAndTheVisit) {
    open_casino_files(casino_files(), visit_records(), "MNT01");
    host->type_line("22");
    // The carrier drops after the two cursor moves, while the editor is waiting for a key.
    host->drop_carrier(5000);
    EXPECT_TRUE(run_player_editor(casino_files(), visit_records(), ui_state().screenStyle));
}

TEST_F(EditorTest, SilenceAtAPromptEndsTheVisitWithNothingStored) {
    // No Enter follows the text, so the prompt waits until the silence limit ends the visit, and
    // the half-typed nickname is dropped.
    EXPECT_TRUE(edit(kNext + choose(1) + "Nouveau"));
    EXPECT_TRUE(shown("Erreur - Pas de ligne, Fin de la Partie!!!"));
    EXPECT_STREQ(visit_records().editedPlayer.nickname, "Nick2");
}

TEST_F(EditorTest, TimeWarningAtAPromptStoresNothingAndTheEditorGoesOn) {
    // With 400 seconds left, the five-minute warning falls due after about 100 seconds. The next
    // key comes 120 seconds after the text, so the warning arrives while the prompt is open, yet
    // before the 180 seconds of silence that would end the visit.
    terminal::terminal_state().callerInfo.timeToLeave = terminal::seconds_now() + 400;
    open_casino_files(casino_files(), visit_records(), "MNT01");
    host->type_line(kNext + choose(1) + "Nouv");  // the warning comes while typing
    host->type_line("7", 120 * 1000);
    host->type_line("2\rNeuf\r" + kLeave);
    EXPECT_FALSE(run_player_editor(casino_files(), visit_records(), ui_state().screenStyle));
    EXPECT_TRUE(shown("ATTENTION - Il reste 5 minutes a la Partie!!!"));
    EXPECT_STREQ(visit_records().editedPlayer.nickname, "Neuf");
}

TEST_F(EditorTest, TimeWarningAtTheCursorIsShownAndCleared) {
    // The warning falls due after about 10 seconds, before the first key at 30 seconds, so it
    // interrupts the menu itself and not a prompt.
    terminal::terminal_state().callerInfo.timeToLeave = terminal::seconds_now() + 310;
    open_casino_files(casino_files(), visit_records(), "MNT01");
    host->type_line(kLeave, 30 * 1000);
    EXPECT_FALSE(run_player_editor(casino_files(), visit_records(), ui_state().screenStyle));
    EXPECT_TRUE(shown("ATTENTION - Il reste 5 minutes a la Partie!!!"));
    // The warning must be wiped from the message row, and the menu still has to take the keys that
    // follow.
    EXPECT_EQ(screen().text(1, 22, 46), std::string(46, ' '));
}

}  // namespace
