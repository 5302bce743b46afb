// Start-up in local play and maintenance mode: the daily maintenance and the purge, the
// search, the registration dialogue, the title screen, the sysop, the status bar.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bbs/bbs_failure.h"
#include "casino/door_state.h"
#include "casino/maintenance.h"
#include "casino/start_visit.h"
#include "casino/sysop_status.h"
#include "casino/time_control.h"
#include "casino_visit_files.h"
#include "data/casino_files.h"
#include "data/data_state.h"
#include "data/error_log.h"
#include "data/player_record.h"
#include "support/fake_host.h"
#include "support/installed_door.h"
#include "support/program_exit.h"
#include "terminal/caller_info.h"
#include "terminal/output.h"
#include "terminal/terminal_state.h"

using namespace casino;
using namespace data;

namespace {

using visitfiles::player;
using visitfiles::trimmed;

// The record MIRAINIT leaves: one free slot.
PlayerRecord initial_record() {
    // The record number is left at its default, 0, and that alone marks the slot as free; the text
    // in the name and the nickname does not make it taken.
    PlayerRecord p;
    std::strcpy(p.name, "CASINO 1.12");
    std::strcpy(p.nickname, "Par Tolvane RBBS");
    return p;
}

// What put_backspaces(count) sends: each backspace erases with a blank.
std::string erased(int count) {
    // The count is in screen columns, not bytes: erased(2) is six characters long, because
    // stepping back, blanking and stepping back again takes three for each column.
    std::string text;
    for (int i = 0; i < count; ++i) text += "\b \b";
    return text;
}

// Numbering starts at 1, so "news 21" is also the 21st line of the file, and the paging tests can
// read the page break straight from the text.
std::string numbered_lines(const char* prefix, int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += prefix + std::to_string(i) + "\r\n";
    return text;
}

// Each test plays a whole start-up against a fake host with a scripted keyboard and a clock of its
// own, in a scratch casino directory. SetUp leaves a day on which the maintenance has already run;
// a test writes its player file, queues the keys in the order the dialogue asks for them, calls
// run() and then checks the screen, the log and the visit's records.
class StartupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The dates in the tests are counted from this day, and noon is the base for the time of
        // entry: 12 * 3600 seconds since midnight plus what the start-up waits.
        host_->set_time(2026, 12, 22, 12, 0, 0);
        // The visit's records and the door's state are reached through global accessors and
        // outlive a test, so what the previous caller left has to be cleared here.
        visit_records().currentPlayer = PlayerRecord{};
        visit_records().currentRecord = 0;
        // The sysop test turns this on; left set, it would fail the first-start test, which
        // expects an ordinary caller to have no editor.
        door_state().editor.editorAllowed = false;
        // Today's date in the info file means the daily maintenance is not due. Tests that want it
        // to run overwrite the file with an older date.
        visitfiles::write_info("Dec 22 2026");
        visitfiles::write_config();
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the files are closed while
        // the scratch directory and the fake host still exist.
        close_casino_files(casino_files(), visit_records(), false, "TEST0");
    }

    // Builds the argument list as main() would receive it: the program name first, then the test's
    // arguments, then a null pointer that the count leaves out. The same list goes to
    // visit_bbs_directory, whose result start_visit takes as its last argument.
    VisitStart run(std::vector<const char*> args = {}) {
        args.insert(args.begin(), "mirabet");
        std::vector<char*> argv;
        for (const char* a : args) argv.push_back(const_cast<char*>(a));
        argv.push_back(nullptr);
        return start_visit(door_state(), int(args.size()), argv.data(),
                           visit_bbs_directory(int(args.size()), argv.data()));
    }
    // The text accumulates over several runs in one test, so a check that something is absent
    // needs the buffer cleared after an earlier run that showed it.
    const std::string& shown() { return host_->console_.written; }
    bool saw(const std::string& text) { return shown().find(text) != std::string::npos; }
    std::string log() { return testdir::read_all("MIRABET.ERR"); }

    fake::ScopedFakeHost host_;
    testdir::ScopedCasinoDir dir_;
};

// The keys answer, in order: the name, the pause before the start, an empty answer that accepts
// playing, the nickname, graphics choice 4, and choice 3 for no documentation.
TEST_F(StartupTest, FirstStartOfAFreshCasinoRegistersTheCaller) {
    // An old date makes the maintenance due, so this start also compiles the information and
    // stamps the info file with the new day.
    visitfiles::write_info("Jan 15 1989");
    visitfiles::write_players({initial_record()});
    host_->type_local("Alice Martin\r\r\rAli\r4\r3\r");
    EXPECT_EQ(run(), VisitStart::kGameMenu);

    EXPECT_TRUE(saw("Le Casino de Tolvane\r\nEdition 1.30 - 11/30/89\r\n"));
    EXPECT_TRUE(
        saw("Le systeme supporte le ANSI/VT100\r\n"
            "Vous devez installer votre touche [Num Lock]...\r\n\r\n"));
    EXPECT_TRUE(saw("Compilation de vos informations, Un instant S.V.P....\r\n"));
    // The file holds the eleven characters of the date and a closing zero byte. The zero is
    // appended separately because a comparison with a plain literal would stop before it.
    EXPECT_EQ(testdir::read_all("CSINFO.DAT"), std::string("Dec 22 2026") + '\0');
    EXPECT_TRUE(saw("Entrez votre nom: "));
    EXPECT_TRUE(saw("Voulez vous jouer ([O]/N)? "));
    EXPECT_TRUE(saw("Entrez votre selection (1-4): "));
    EXPECT_TRUE(saw("  3 = Sans documentation\r\n\nEntrez votre selection (1-3): "));
    // Neither a news nor a documentation file exists here. The entry carries the caller's name in
    // its padded form of 31 characters, blanks included.
    EXPECT_NE(log().find("ALICE MARTIN                   \r\nErreur (236) - Peut pas trouver dans "
                         "le fichier.\r\n"),
              std::string::npos)
        << log();

    // Record numbers count from 1, so the single free slot at index 0 of the file becomes record
    // 1.
    EXPECT_EQ(visit_records().currentRecord, 1);
    EXPECT_EQ(visit_records().currentPlayer.recordNumber, 1);
    EXPECT_STREQ(visit_records().currentPlayer.name, "ALICE MARTIN                   ");
    EXPECT_STREQ(visit_records().currentPlayer.nickname, "Ali");
    // A new player keeps this placeholder date during the first visit; the purge test uses the
    // same date for someone who never finished one.
    EXPECT_STREQ(visit_records().currentPlayer.lastPlayDate, "Jan 01 1900");
    // The stored mode is the menu answer less one: 4 gives 3 here, and the tests below get 0, 1
    // and 2 from the answers 1, 2 and 3.
    EXPECT_EQ(visit_records().currentPlayer.graphicsMode, 3);
    EXPECT_EQ(visit_records().currentPlayer.money, 10000);
    EXPECT_EQ(visit_records().currentPlayer.brokeFlag, 0);
    EXPECT_EQ(visit_records().currentPlayer.pauseIndex, 1);
    EXPECT_EQ(visit_records().currentPlayer.spareWord, 1);
    EXPECT_EQ(terminal::terminal_state().callerInfo.graphicsLevel, 2);
    EXPECT_GE(terminal::terminal_state().callerInfo.timeEntered,
              12 * 3600 + 1);  // after the banner's pause
    EXPECT_LE(terminal::terminal_state().callerInfo.timeEntered, 12 * 3600 + 3);
    EXPECT_FALSE(door_state().editor.editorAllowed);
    // The line fills exactly 80 columns: 17 for the casino's name, 51 blanks and 12 for the
    // edition.
    EXPECT_EQ(std::string(terminal::terminal_state().statusLine),
              "Casino de Tolvane" + std::string(51, ' ') + "Edition 1.30");
    EXPECT_EQ(terminal::terminal_state().statusAttribute, 0x6F);
    // Nothing is written before the end of the visit.
    EXPECT_EQ(visitfiles::read_players()[0].recordNumber, 0);
}

// Three nicknames are tried in one dialogue. "ACE" collides with Bob's "Ace" because case is
// ignored, the long one is refused, and the empty one ends the question.
TEST_F(StartupTest, NicknameRules) {
    visitfiles::write_players({player(1, "BOB", "Ace", 500), player(2, "CAROL", "Queen", 500)});
    // 32 characters must already be refused, so the longest nickname allowed is at most 31.
    std::string tooLong(32, 'x');
    host_->type_local("alice\r\r\rACE\r" + tooLong + "\r\r1\r3\r");
    EXPECT_EQ(run(), VisitStart::kGameMenu);
    EXPECT_TRUE(saw("Votre Surnon est deja utilizer par un autre.\r\n"));
    EXPECT_TRUE(saw("Votre Surnom est trop long.\r\n"));
    EXPECT_STREQ(visit_records().currentPlayer.nickname,
                 "ALICE");                        // empty answer: the name, trimmed
    EXPECT_EQ(visit_records().currentRecord, 3);  // no free slot: the one past the end
    EXPECT_EQ(visit_records().currentPlayer.recordNumber, 3);
    EXPECT_EQ(visit_records().currentPlayer.graphicsMode, 0);
}

// Only slots in use count when a nickname is checked for duplicates. Dave's slot is free, so his
// old nickname may be taken, and it is stored in the case the caller typed.
TEST_F(StartupTest, FreedNicknameIsAcceptedInTheLowestFreeSlot) {
    PlayerRecord gone = player(2, "DAVE", "Taken Once", 500);
    gone.recordNumber = 0;  // a free slot keeps its old nickname, which is free again
    visitfiles::write_players({player(1, "BOB", "Ace", 500), gone});
    host_->type_local("alice\r\r\rtaken once\r2\r3\r");
    EXPECT_EQ(run(), VisitStart::kGameMenu);
    EXPECT_STREQ(visit_records().currentPlayer.nickname, "taken once");
    EXPECT_EQ(visit_records().currentRecord, 2);  // the lowest free slot
    EXPECT_EQ(visit_records().currentPlayer.graphicsMode, 1);
}

// After the empty nickname, "5" and an empty line are refused for graphics and "3x" is read as 3,
// giving mode 2. The documentation menu then refuses "x" and reads "03" as 3. So a leading number
// counts and what follows it is ignored.
TEST_F(StartupTest, GraphicsAndDocumentationAnswers) {
    visitfiles::write_players({});
    host_->type_local("alice\r\r\r\r5\r\r3x\rx\r03\r");
    EXPECT_EQ(run(), VisitStart::kGameMenu);
    const std::string error = " Erreur - Mauvaise reponse\r\n\r\n";
    size_t first = shown().find(error);
    ASSERT_NE(first, std::string::npos);
    // Searching from one past the first hit proves a second message; a plain search would find the
    // first one again.
    EXPECT_NE(shown().find(error, first + 1), std::string::npos);
    EXPECT_EQ(visit_records().currentPlayer.graphicsMode, 2);
    size_t menu = shown().find("Acces a la Documentation");
    ASSERT_NE(menu, std::string::npos);
    // A wrong answer draws the whole menu again, not just its question, so the heading has to
    // appear twice.
    EXPECT_NE(shown().find("Acces a la Documentation", menu + 1), std::string::npos);
}

TEST_F(StartupTest, NewsAndDocumentationArePagedAfter21Lines) {
    visitfiles::write_players({});
    // With 21 lines to a page, 23 lines leave two for the second page of the news, and 22 leave
    // one for the documentation, so each file pauses once in the middle.
    testdir::write_all("MIRABET.NEW", numbered_lines("news ", 23));
    testdir::write_all("MIRABET.DOC", numbered_lines("doc ", 22));
    // name, news page, start, yes, nickname, graphics, view, doc page, doc end.
    host_->type_local("alice\rok\r\r\r\r1\r1\r\r\r");
    EXPECT_EQ(run(), VisitStart::kGameMenu);
    const std::string newsPrompt = std::string(22, ' ') + "Pressez [ENTER] pour continuer...";
    EXPECT_TRUE(saw("news 21\r\n" + newsPrompt + "ok" + erased(55 + 2) + "news 22\r\n")) << shown();
    const std::string docPrompt = std::string(25, ' ') + "Pressez [ENTER] pour continuer...";
    EXPECT_TRUE(saw("doc 21\r\n" + docPrompt));
    EXPECT_TRUE(saw("doc 22\r\nDocument completer! Pressez [ENTER] pour continuer..."));
    // The unfinished number matches 230 to 239 at once. Both text files exist, so none of the
    // missing-file entries 236 to 238 may appear, and a newly registered caller without a title
    // file gets no 239 either.
    EXPECT_EQ(log().find("Erreur (23"), std::string::npos);
}

TEST_F(StartupTest, DocumentationCaptureAndMissingFiles) {
    visitfiles::write_players({});
    testdir::write_all("MIRABET.DOC", numbered_lines("doc ", 30));
    // Choice 2 sends the documentation for capture. The last two ENTER keys start and stop the
    // capture; nothing is queued for a pause in between, though 30 lines are more than a page.
    host_->type_local("alice\r\r\r\r1\r2\r\r\r");
    EXPECT_EQ(run(), VisitStart::kGameMenu);
    EXPECT_TRUE(saw("Partez votre capture, Et pressez [ENTER]...\r\ndoc 1\r\n"));
    EXPECT_TRUE(
        saw("doc 30\r\nDocument completer!  Arretez votre capture, Et pressez "
            "[ENTER]..."));
    // A page prompt would end up in the caller's capture. The two capture prompts do not match
    // this text, since they say "Et pressez" with a small p.
    EXPECT_FALSE(saw("Pressez [ENTER] pour continuer..."));

    std::filesystem::remove("MIRABET.DOC");
    // The files are closed by hand between the runs because TearDown does so only once, at the end
    // of the test.
    close_casino_files(casino_files(), visit_records(), false, "TEST0");
    // Bob asks to view and Carol to capture. With the file gone there is nothing to pause for, so
    // no further keys are queued and both still reach the game menu.
    host_->type_local("bob\r\r\r\r1\r1\r");
    EXPECT_EQ(run(), VisitStart::kGameMenu);
    close_casino_files(casino_files(), visit_records(), false, "TEST0");
    host_->type_local("carol\r\r\r\r1\r2\r");
    EXPECT_EQ(run(), VisitStart::kGameMenu);
    EXPECT_NE(log().find("Erreur (237) - Peut pas trouver la documentation.\r\n"),
              std::string::npos);
    EXPECT_NE(log().find("Erreur (238) - Peut pas trouver la documentation.\r\n"),
              std::string::npos);
}

TEST_F(StartupTest, NoToPlayEndsWithNothingWritten) {
    // Case and leading blanks do not matter, and only the first word is looked at: it has to be
    // "n" by itself.
    for (const char* answer : {"n", "N", "  n  and more words"}) {
        SCOPED_TRACE(answer);
        visitfiles::write_players({initial_record()});
        std::string before = testdir::read_all("CSPLAYER.DAT");
        host_->type_local(std::string("alice\r\r") + answer + "\r");
        // Declining ends the program from inside start_visit, so run() does not return; the helper
        // turns that exit into a code the test can compare.
        EXPECT_EQ(fake::exit_code_of([this] { run(); }), 0);
        EXPECT_EQ(testdir::read_all("CSPLAYER.DAT"), before);
        // Keys left unread would become the first answers of the next round.
        host_->console_.keys.clear();
    }
}

TEST_F(StartupTest, NonAndEmptyAnswersGoOn) {
    visitfiles::write_players({});
    // "non" is not the single letter "n", so it counts as going on. The empty answer after it is
    // the nickname.
    host_->type_local("alice\r\rnon\r\r1\r3\r");
    EXPECT_EQ(run(), VisitStart::kGameMenu);
    // In an empty player file the slot one past the end is record 1.
    EXPECT_EQ(visit_records().currentRecord, 1);
}

TEST_F(StartupTest, ReturningPlayerSeesTheTitleAndWaits) {
    // Alice stands behind a free slot, so the search has to pass over it. Her 777 tells the loaded
    // record apart from a new player's 10000.
    visitfiles::write_players({initial_record(), player(2, "ALICE", "Ali", 777)});
    testdir::write_all("MIRABET.TTC", "Bienvenue au casino\r\n");
    host_->type_local("aLiCe\r");
    int64_t before = host_->waitedMs;
    EXPECT_EQ(run(), VisitStart::kGameMenu);
    EXPECT_EQ(visit_records().currentRecord, 2);
    EXPECT_EQ(visit_records().currentPlayer.money, 777);
    EXPECT_TRUE(saw("Bienvenue au casino\r\n"));
    // Two seconds belong to the banner's pause and eight to the title, which stays up that long
    // when no key is pressed.
    EXPECT_GE(host_->waitedMs - before, 2000 + 8000);
    EXPECT_FALSE(saw("Entrez votre Surnom"));
}

TEST_F(StartupTest, KeyStopsTheTitleAndDoesNotReachTheMenu) {
    visitfiles::write_players({player(1, "ALICE", "Ali", 777)});
    testdir::write_all("MIRABET.TTC", numbered_lines("title ", 5));
    host_->type_local("alice\r");
    // This key comes after a delay, apart from the name, so that it can cut the title short.
    host_->type_local("x", 1500);
    EXPECT_EQ(run(), VisitStart::kGameMenu);
    // The key that ends the title must be used up there; left in the queue, it would be taken as
    // the first choice in the game menu.
    EXPECT_TRUE(host_->console_.keys.empty());
    EXPECT_LT(host_->waitedMs, 2000 + 8000);
}

// A missing title file is no reason to stop: the error is logged and the caller goes on to the
// menu.
TEST_F(StartupTest, MissingTitleIsLogged) {
    PlayerRecord p = player(1, "ALICE", "Ali", 777);
    p.graphicsMode = 0;
    visitfiles::write_players({p});
    host_->type_local("alice\r");
    EXPECT_EQ(run(), VisitStart::kGameMenu);
    EXPECT_NE(log().find("Erreur (239) - Peut pas localiser les titres.\r\n"), std::string::npos);
}

TEST_F(StartupTest, BrokePlayerIsCreatedAgainInHisSlotWithHisNickname) {
    PlayerRecord broke = player(2, "ALICE", "Ali", 0);
    // The flag marks a player who has lost everything. The values set below differ from a new
    // player's, to show which fields the new registration resets.
    broke.brokeFlag = -1;
    broke.pauseIndex = 4;
    broke.visitsToday = 3;
    visitfiles::write_players({player(1, "BOB", "Ace", 500), broke});
    // There are no keys for the start pause or for the question whether to play: a broke player
    // goes from the name straight to the nickname.
    host_->type_local("alice\rali\r4\r3\r");
    EXPECT_EQ(run(), VisitStart::kGameMenu);
    // The notice is 58 characters long and is wiped completely before the dialogue goes on.
    EXPECT_TRUE(saw("Notez, vous etes ...PATATES. Creation du nouveau joueur..." + erased(58)));
    EXPECT_FALSE(saw("Voulez vous jouer"));
    EXPECT_EQ(visit_records().currentRecord, 2);
    EXPECT_EQ(visit_records().currentPlayer.recordNumber, 2);
    // "ali" equals the old nickname in this very slot apart from case, so the duplicate check must
    // not count the player's own record.
    EXPECT_STREQ(visit_records().currentPlayer.nickname, "ali");
    EXPECT_EQ(visit_records().currentPlayer.money, 10000);
    EXPECT_EQ(visit_records().currentPlayer.brokeFlag, 0);
    EXPECT_EQ(visit_records().currentPlayer.pauseIndex, 1);
    EXPECT_EQ(visit_records().currentPlayer.visitsToday, 3);  // the day's counters stay
}

TEST_F(StartupTest, SysopNamedInLowerCaseGetsTheEditor) {
    // The configured name is in lower case while the caller's name is turned into upper case, so
    // the comparison has to ignore case.
    visitfiles::write_config("alice martin");
    visitfiles::write_players({player(1, "ALICE MARTIN", "Ali", 777)});
    host_->type_local("Alice Martin\r");
    int64_t before = host_->waitedMs;
    EXPECT_EQ(run(), VisitStart::kGameMenu);
    EXPECT_TRUE(door_state().editor.editorAllowed);
    EXPECT_TRUE(
        saw("Acces a l'editeur accorder...\r\n"
            "Entrez CTRL E dans le MENU PRINCIPAL pour entrer dans l'EDITEUR."));
    // Two seconds for the banner and six for the notice about the editor, so that the sysop has
    // time to read it.
    EXPECT_GE(host_->waitedMs - before, 2000 + 6000);
}

TEST_F(StartupTest, MaintenanceModeRunsOncePerDay) {
    visitfiles::write_info("Dec 21 2026");
    visitfiles::write_players({player(1, "BOB", "Ace", 500, "Nov 20 2026")});
    EXPECT_EQ(run({"maintenance"}), VisitStart::kMaintenanceDone);
    EXPECT_TRUE(saw("Compilation de vos informations, Un instant S.V.P....\r\n"));
    EXPECT_EQ(testdir::read_all("CSINFO.DAT"), std::string("Dec 22 2026") + '\0');
    EXPECT_EQ(visitfiles::read_players()[0].recordNumber, 0);  // 32 days: purged
    // The second start has to find the files closed, as a separate run of the program would.
    close_casino_files(casino_files(), visit_records(), true, "TEST0");
    // Without this the first run's "Compilation" would still be in the buffer and the check for
    // its absence would fail.
    host_->console_.written.clear();
    // The argument is accepted in either case. The date written by the first run now equals today,
    // so only the banner appears.
    EXPECT_EQ(run({"MAINTENANCE"}), VisitStart::kMaintenanceDone);
    EXPECT_TRUE(saw("Le Casino de Tolvane"));
    EXPECT_FALSE(saw("Compilation"));
}

TEST_F(StartupTest, PurgeFreesStaleSlotsAndWipesDamagedRecords) {
    // Today is Dec 22 2026: 30 day counts back is Nov 22, 31 is Nov 21.
    PlayerRecord damaged = player(3, "DAMAGED", "x", 5);
    // A negative record number is what marks the record as damaged; 0 is a free slot and a
    // positive number a player.
    damaged.recordNumber = -4;
    PlayerRecord freeSlot = player(4, "FREE", "y", 6, "Jan 01 1990");
    // The date is far too old, but the slot is already free, so the purge must leave its bytes as
    // they are.
    freeSlot.recordNumber = 0;
    visitfiles::write_players({player(1, "STAYS", "a", 1, "Nov 22 2026"),
                               player(2, "GOES", "b", 2, "Nov 21 2026"), damaged, freeSlot,
                               player(5, "NEW", "c", 3, "Jan 01 1900")});
    // The purge is called directly here, without start_visit, so the test supplies the current
    // date and opens the files itself.
    std::strcpy(visit_records().startDate, "Dec 22 2026");
    open_casino_files(casino_files(), visit_records(), "TEST1");
    purge_players(casino_files(), visit_records());
    // The files are still open at this point, so the purge must have written its changes by the
    // time it returns.
    std::vector<PlayerRecord> after = visitfiles::read_players();
    ASSERT_EQ(after.size(), 5u);
    EXPECT_EQ(after[0].recordNumber, 1);
    EXPECT_EQ(after[1].recordNumber, 0);
    EXPECT_EQ(trimmed(after[1].name, 32), "GOES");  // the rest of the record stays
    EXPECT_EQ(testdir::bytes_of(after[2]), std::string(kPlayerRecordSize, '\0'));
    EXPECT_EQ(testdir::bytes_of(after[3]), testdir::bytes_of(freeSlot));
    // A player who never finished a visit is 1900 days old: purged too.
    EXPECT_EQ(after[4].recordNumber, 0);
    // The number in the message is the position in the file, since the damaged record itself holds
    // -4.
    EXPECT_NE(log().find("Erreur (241) - Corruption du joueur #3.\r\n"), std::string::npos)
        << log();
}

TEST_F(StartupTest, DropFileFailuresAreLoggedAsWorded) {
    struct Case {
        int number;
        const char* text;
        // Whether the message also appears on the local screen. Codes 201 to 203 and unknown codes
        // are only logged.
        bool shown;
    };
    const Case cases[] = {
        {201, "Erreur (201) - Peut pas ouvrir la node.", false},
        {202, "Erreur (202) - Numero de la node invalide.", false},
        {203, "Erreur (203) - Nom de port invalide.", false},
        {204, "Erreur (204) - Peut pas ouvrir BBS MESSAGES.", true},
        {205, "Erreur (205) - Peut pas lire BBS MESSAGES.", true},
        {206, "Erreur (206) - Peut pas ouvrir BBS USERS.", true},
        {207, "Erreur (207) - Peut pas localiser les usagers dans BBS USERS.", true},
        {208, "Erreur (208) - Peut pas ouvrir BBS PASSWRDS.", true},
        {209, "Erreur (209) - La securite ne coordonne pas dans BBS PASSWRDS.", true},
        {210, "Erreur (210) - Peut pas ouvrir BBS MESSAGES.", true},
        {211, "Erreur (211) - Peut pas lire BBS MESSAGES.", true},
        {212, "Erreur (212) - Peut pas ouvrir DORINFOx.DEF", true},
        {213, "Erreur (213) - Peut pas lire DORINFOx.DEF", true},
        {214, "Erreur (214) - Peut pas ouvrir PCBOARD.SYS", true},
        {215, "Erreur (215) - Peut pas lire PCBOARD.SYS", true},
        {216, "Erreur (216) - Peut pas ouvrir CALLINFO.BBS", true},
        {217, "Erreur (217) - Peut pas lire CALLINFO.BBS", true},
        {218, "Erreur (218) - Peut pas ouvrir DORINFOx.DEF", true},
        {219, "Erreur (219) - Peut pas lire DORINFOx.DEF", true},
        {220, "Erreur (220) - Peut pas ouvrir DOOR.SYS", true},
        {221, "Erreur (221) - Peut pas lire DOOR.SYS", true},
        {222, "Erreur (222) - Peut pas ouvrir CHAIN.TXT", true},
        {223, "Erreur (223) - Peut pas lire CHAIN.TXT", true},
        {224, "Erreur (224) - Peut pas ouvrir SFDOORS.DAT", true},
        {225, "Erreur (225) - Peut pas lire SFDOORS.DAT", true},
        {226, "Erreur (226) - Peut pas ouvrir SFMAIN.DAT", true},
        {227, "Erreur (227) - Peut pas lire SFMAIN.DAT", true},
        {228, "Erreur (228) - Peut pas ouvrir SFMESS.DAT", true},
        {229, "Erreur (229) - Peut pas lire SFMESS.DAT", true},
        {230, "Erreur (230) - Peut pas ouvrir SFFILE.DAT", true},
        {231, "Erreur (231) - Peut pas lire SFFILE.DAT", true},
        {232, "Erreur (232) - Peut pas ouvrir le Moniteur TIMEOFFx.DOR.", true},
        {233, "Erreur (233) - Peut pas trouver le record dans NAMES.DOR.", true},
        {234, "Erreur (234) - Sorte de BBS inconnue.", true},
        {-9, "Error (235) - Code retour inconnue [-9] de read_bbs_info().", false},
        {-33, "Error (235) - Code retour inconnue [-33] de read_bbs_info().", false},
    };
    // Each log entry starts with the start date and this name, and no start-up has run here to set
    // either of them.
    set_log_player_name(casino_files(), "CASINO");
    std::strcpy(visit_records().startDate, "Dec 22 2026");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // Removing the log before each case leaves exactly one entry, so the whole file can be
        // compared and an extra line would be noticed.
        std::filesystem::remove("MIRABET.ERR");
        host_->console_.written.clear();
        bbs::report_bbs_failure(casino_files(), visit_records(), c.number);
        EXPECT_EQ(log(), std::string("Dec 22 2026   CASINO\r\n") + c.text + "\r\n");
        EXPECT_EQ(saw(c.text), c.shown);
    }
}

TEST_F(StartupTest, LocalNameIsUpperCasePaddedAndCutTo31) {
    visitfiles::write_players({player(1, "A", "a", 1)});
    // The empty first answer is not taken as a name; the question is asked again. The 37
    // characters typed next are cut to 31, which leaves the blank after "NAME" at the end.
    host_->type_local("\rSomebody With A Very Long Name Indeed\r\r\rLong\r1\r3\r");
    EXPECT_EQ(run(), VisitStart::kGameMenu);
    EXPECT_STREQ(terminal::terminal_state().callerInfo.callerName,
                 "SOMEBODY WITH A VERY LONG NAME ");
    host_->console_.written.clear();
}

}  // namespace
