// The end of a visit: the top-ten sort, the rank, the bulletin byte for byte, the save with
// the daily counters and the broke player, and the fatal and plain ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "casino/exits.h"
#include "casino/time_control.h"
#include "casino/top_ten.h"
#include "casino_visit_files.h"
#include "data/casino_files.h"
#include "data/daily_counters.h"
#include "data/data_state.h"
#include "data/error_log.h"
#include "data/player_record.h"
#include "data/shared_file.h"
#include "data/time_table.h"
#include "games/games_state.h"
#include "platform/host.h"
#include "support/fake_host.h"
#include "support/installed_door.h"
#include "support/program_exit.h"
#include "terminal/caller_info.h"
#include "terminal/terminal_state.h"
#include "ui/screen_style.h"

using namespace casino;
using namespace data;

namespace {

using visitfiles::player;

// Climbs from this source file through its own directory to the one above, where the fixtures
// directory lies, so the expected bytes are not looked for among the files a test writes.
std::string fixture(const char* name) {
    return testdir::read_all(std::filesystem::path(__FILE__).parent_path().parent_path() /
                             "fixtures" / name);
}

// Base of the tests that need casino files on disk. Every test starts at noon on Dec 22 2026 with
// an empty current player, zero daily counters and freshly written info and config files. The
// visit records and the style are shared by the whole program, so SetUp puts them back by hand
// instead of relying on a new object.
class ExitsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host_->set_time(2026, 12, 22, 12, 0, 0);
        visit_records().currentPlayer = PlayerRecord{};
        visit_records().currentRecord = 0;
        std::strcpy(visit_records().startDate, "Dec 22 2026");
        // A date that no visit here uses, with both counters at zero. A test about earlier visits
        // of the same day has to set the date, the visits and the seconds itself.
        std::strcpy(visit_records().daily.dailyDate, "Jan 01 1900");
        visit_records().daily.dailySeconds = 0;
        visit_records().daily.dailyVisits = 0;
        ui::load_screen_style(ui_state().screenStyle, 3);
        visitfiles::write_info("Dec 22 2026");
        visitfiles::write_config();
    }
    void TearDown() override {
        // Closes with false where the save tests pass true: the cleanup is not meant to store the
        // current player. It runs before the members below are destroyed, so the directory still
        // exists.
        close_casino_files(casino_files(), visit_records(), false, "TEST0");
    }

    // The order of these two members matters: the directory is destroyed first, while the fake
    // host is still there.
    fake::ScopedFakeHost host_;
    testdir::ScopedCasinoDir dir_;
};

// Equal amounts must keep their order: the two 9s stay as slots 2 and 5, the two 5s as slots 1 and
// 3. The slots have to move together with their money, or the table would name the wrong players.
TEST(SortTopTen, DescendingAndStable) {
    // There is room for eleven, but the count passed is 7. The unused places are zero and must not
    // be sorted in among the others, where they would come before the -3.
    int32_t money[11] = {5, 9, 5, -3, 9, 0, 7};
    int16_t slots[11] = {1, 2, 3, 4, 5, 6, 7};
    sort_top_ten(money, slots, 7);
    const int32_t wantMoney[] = {9, 9, 7, 5, 5, 0, -3};
    const int16_t wantSlots[] = {2, 5, 7, 1, 3, 6, 4};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(money[i], wantMoney[i]) << i;
        EXPECT_EQ(slots[i], wantSlots[i]) << i;
    }
    int32_t one[1] = {4};
    int16_t oneSlot[1] = {8};
    // Counts of 1 and 0 are the edges of the sort: neither may touch the arrays or read past them.
    sort_top_ten(one, oneSlot, 1);
    sort_top_ten(one, oneSlot, 0);
    EXPECT_EQ(one[0], 4);
    EXPECT_EQ(oneSlot[0], 8);
}

TEST_F(ExitsTest, FifteenPlayersEqualMoneyBrokeAndFreeSlots) {
    std::vector<PlayerRecord> players;
    // The money rises with the slot, from 1010 in slot 1 to 1150 in slot 15, so record order is
    // nearly the reverse of the wanted order. Eleven counted players are reached at slot 13; slots
    // 14 and 15 get among the ten only by pushing poorer ones out.
    for (int n = 1; n <= 15; ++n) {
        players.push_back(player(n, ("P" + std::to_string(n)).c_str(),
                                 ("nick" + std::to_string(n)).c_str(), 1000 + 10 * n));
    }
    players[2].money = 1100;  // slot 3 and slot 10 have equal money
    players[9].money = 1100;
    players[4].brokeFlag = -1;  // broke: not counted, whatever his money
    players[4].money = 999999;
    players[6].recordNumber = 0;  // a free slot
    players[6].money = 999999;
    players[10].money = 50000;  // the eleventh in record order is the richest
    visitfiles::write_players(players);
    open_casino_files(casino_files(), visit_records(), "TEST1");

    // Fifteen records less the broke one and the free one make a total of 13. Eleven are placed,
    // one more than the ten slots compared below.
    TopTen top = build_top_ten(casino_files(), 1100);
    EXPECT_EQ(top.total, 13);
    EXPECT_EQ(top.placed, 11);
    // Richer than 1100: slot 11 (50000), 12..15 (1120..1150) -> rank 6; equal money does
    // not push the rank down.
    EXPECT_EQ(top.rank, 6);
    // Slots 3 and 10 both have 1100 and stay in record order. Slots 5 and 7 are missing although
    // their 999999 would have put them first.
    const int16_t want[] = {11, 15, 14, 13, 12, 3, 10, 9, 8, 6};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(top.slots[i], want[i]) << i;

    // All 13 counted players are richer than 0, so the rank is 13 + 1 = 14. The rank can therefore
    // lie far outside the ten and even one past the total.
    TopTen poorest = build_top_ten(casino_files(), 0);
    EXPECT_EQ(poorest.rank, 14);
}

// Compares the whole bulletin with a stored one, line ends and padding included. The data covers a
// nickname of 31 characters and two players with an equal 500, and the richest stands second in
// the file, so the sort shows too.
TEST_F(ExitsTest, BulletinByteForByte) {
    visitfiles::write_players({player(1, "ALICE", "Tolvane Trente-et-un caracteres", 500),
                               player(2, "BOB", "Le Grand Joueur", 900),
                               player(3, "CAROL", "bob", 500)});
    open_casino_files(casino_files(), visit_records(), "TEST1");
    write_bulletin(casino_files(), "BULLET", build_top_ten(casino_files(), 500));
    EXPECT_EQ(testdir::read_all("BULLET"), fixture("bulletin_three_players.txt"));
}

TEST_F(ExitsTest, BulletinShowsControlBytesOfANicknameHarmlessly) {
    // A nickname that came into the file by another road than the caller's keyboard.
    visitfiles::write_players({player(1, "ALICE", "\033]0;x\a\033c\r\nFin", 900)});
    open_casino_files(casino_files(), visit_records(), "TEST1");
    write_bulletin(casino_files(), "BULLET", build_top_ten(casino_files(), 900));
    std::string bulletin = testdir::read_all("BULLET");
    // No escape byte may be left anywhere in the bulletin, since a terminal showing the text would
    // obey it.
    EXPECT_EQ(bulletin.find('\033'), std::string::npos);
    // Each of the five control bytes becomes one question mark, so the name keeps its length: 13
    // characters and 23 spaces bring the dollar sign to its column. The nickname's own line end is
    // replaced as well and cannot split the row.
    EXPECT_NE(bulletin.find("\r\n  ?]0;x??c??Fin" + std::string(23, ' ') + "$      900\r\n"),
              std::string::npos)
        << bulletin;
}

TEST_F(ExitsTest, BulletinWithNobodyCountedHasTheHeadOnly) {
    PlayerRecord broke = player(1, "ALICE", "alice", 0);
    broke.brokeFlag = -1;
    visitfiles::write_players({broke});
    open_casino_files(casino_files(), visit_records(), "TEST1");
    write_bulletin(casino_files(), "BULLET", build_top_ten(casino_files(), 0));
    // The expected head is cut out of the three-player fixture just before its first player row,
    // that of the richest. If that nickname changes in the fixture, this search has to change with
    // it.
    std::string expected = fixture("bulletin_three_players.txt");
    expected = expected.substr(0, expected.find("  Le Grand")) + "\r\n\r\n";
    EXPECT_EQ(testdir::read_all("BULLET"), expected);
}

// One way for a visit to end: the money the player leaves with, and what must then be saved and
// shown. In these cases comPort 0 stands for a local caller and 1 for a remote one.
struct Ending {
    const char* what;
    int32_t money;
    int comPort;
    int16_t wantBroke;
    const char* shown;  // a regular expression for what the caller saw
};

// Takes the set-up and the cleanup from ExitsTest and adds only the parameter.
class EndVisitTest : public ExitsTest, public ::testing::WithParamInterface<Ending> {};

// Bob plays from slot 2 while Alice stays in the file with 700. A single run checks the closing
// text, the saved record, the counters over midnight and the bulletin, because end_visit does all
// of it before the program ends.
TEST_P(EndVisitTest, SavesTheCountersAndWritesTheBulletin) {
    const Ending& e = GetParam();
    visitfiles::write_players({player(1, "ALICE", "alice", 700), player(2, "BOB", "bob", 300)});
    open_casino_files(casino_files(), visit_records(), "TEST1");
    read_player(casino_files(), visit_records(), true, 2, "TEST2");
    // Replaces the 300 just read from the file. The record on disk keeps the old amount until
    // end_visit saves.
    visit_records().currentPlayer.money = e.money;
    // This visit: 23:50 to 00:10, after one earlier visit of 100 seconds the same day.
    terminal::terminal_state().callerInfo.comPort = int16_t(e.comPort);
    // 23:50 is second 85800 of the day and the clock below stands at 600. The end is smaller than
    // the start, so a day must be added: 86400 + 600 - 85800 = 1200 seconds.
    terminal::terminal_state().callerInfo.timeEntered = 23 * 3600 + 50 * 60;
    std::strcpy(visit_records().startDate, "Dec 21 2026");
    std::strcpy(visit_records().daily.dailyDate, "Dec 21 2026");
    visit_records().daily.dailyVisits = 1;
    visit_records().daily.dailySeconds = 100;
    host_->set_time(2026, 12, 22, 0, 10, 0);
    // end_visit ends the program instead of returning. The helper catches that and hands back the
    // exit code, so the test can go on and look at the files.
    EXPECT_EQ(fake::exit_code_of([] { end_visit(door_state()); }), 0);
    // The caller's text is looked for in the line output and the console output together, so that
    // one check serves both remote and local endings.
    const std::string seen = host_->line_.sent + host_->console_.written;
    EXPECT_TRUE(fake::shows(seen, e.shown)) << seen;

    std::vector<PlayerRecord> saved = visitfiles::read_players();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1].money, e.money);
    EXPECT_EQ(saved[1].brokeFlag, e.wantBroke);
    // The visit belongs to the day it began, although it ended on the 22nd. The earlier visit was
    // on that same day, so its 1 visit and 100 seconds are added to and not started afresh.
    EXPECT_STREQ(saved[1].lastPlayDate, "Dec 21 2026");
    EXPECT_EQ(saved[1].visitsToday, 2);
    EXPECT_EQ(saved[1].secondsToday, 100 + 1200);
    // The end is counted from the midnight that opened the starting day, so ten past midnight is
    // 87000 and not 600.
    EXPECT_EQ(last_visit_end(saved[1]), 86400 + 600);
    std::string bulletin = testdir::read_all("BULLET");
    EXPECT_NE(bulletin.find("  alice"), std::string::npos);
    // Bob is listed exactly when he is not broke. Alice's 700 keeps the bulletin from being empty
    // in either case.
    EXPECT_EQ(bulletin.find("  bob") != std::string::npos, e.wantBroke == 0) << bulletin;
}

// Against Alice's 700, an amount of 900 ranks first and 300 second. Zero and -500 both set the
// broke flag, and the negative amount is saved as it is, not raised to zero. The names become test
// names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Endings, EndVisitTest,
    ::testing::Values(
        Ending{"richest_remote", 900, 1, 0,
               "Vous avez maintenant .900\\..*Vous etes classer #1 dans le total des #2 "
               "Gamblers.*Felicitation, vous etes dans les 10 premiers!.*Je retourne au Le BBS "
               "du Test"},
        Ending{"second_local", 300, 0, 0, "classer #2 dans le total des #2 Gamblers"},
        Ending{"broke", 0, 1, -1, "Vous avez fais \\.\\.\\.PATATE!!!\a"},
        Ending{"less_than_nothing", -500, 1, -1, "PATATE!!!"}),
    [](const testing::TestParamInfo<Ending>& p) { return std::string(p.param.what); });

// One more visit or another hour of play would overflow these counters and turn them negative.
// They must stop at the top of their types instead.
TEST_F(ExitsTest, DailyCountersOfADamagedRecordStayAtTheirLargest) {
    visitfiles::write_players({player(1, "ALICE", "alice", 700)});
    open_casino_files(casino_files(), visit_records(), "TEST1");
    read_player(casino_files(), visit_records(), true, 1, "TEST2");
    terminal::terminal_state().callerInfo.comPort = 0;
    // From 11:00 to the noon set in SetUp is 3600 seconds, far more than the 10 still free below
    // INT32_MAX.
    terminal::terminal_state().callerInfo.timeEntered = 11 * 3600;
    std::strcpy(visit_records().daily.dailyDate, "Dec 22 2026");
    visit_records().daily.dailyVisits = INT16_MAX;
    visit_records().daily.dailySeconds = INT32_MAX - 10;
    EXPECT_EQ(fake::exit_code_of([] { end_visit(door_state()); }), 0);
    std::vector<PlayerRecord> saved = visitfiles::read_players();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].visitsToday, INT16_MAX);
    EXPECT_EQ(saved[0].secondsToday, INT32_MAX);
}

// With no money the closing text must leave out both the amount and the rank. The call is local,
// so the console output alone is searched.
TEST_F(ExitsTest, BrokePlayerSeesNoMoneyNorRank) {
    visitfiles::write_players({player(1, "ALICE", "alice", 0)});
    open_casino_files(casino_files(), visit_records(), "TEST1");
    read_player(casino_files(), visit_records(), true, 1, "TEST2");
    terminal::terminal_state().callerInfo.comPort = 0;
    EXPECT_EQ(fake::exit_code_of([] { end_visit(door_state()); }), 0);
    const std::string& sent = host_->console_.written;
    EXPECT_EQ(sent.find("maintenant"), std::string::npos) << sent;
    EXPECT_EQ(sent.find("classer"), std::string::npos) << sent;
    EXPECT_LT(host_->waitedMs, 5000);  // no pause of 5 seconds either
}

// Two nodes registering at once may both have chosen the same slot; the save checks it
// again under the lock.
TEST_F(ExitsTest, SaveFindsANewPlayerAnotherSlotWhenHisWasTaken) {
    struct Case {
        const char* what;
        std::vector<PlayerRecord> onFile;  // what the other nodes saved meanwhile
        int chosen;                        // the slot chosen at the login
        // Slots are counted from 1, as in the player file, so the vector index is one less.
        int savedAt;
    };
    // A record number of 0 marks the slot as free, even though the old name and money are still in
    // it.
    PlayerRecord freed = player(3, "GONE", "gone", 1);
    freed.recordNumber = 0;
    // In "still his" the file has the name as alice and the save as ALICE: case does not count, so
    // it is the same player and his slot is written over. With no free slot the file grows by one
    // record, as when slot 2 is taken and the player goes to 3.
    const Case cases[] = {
        {"still free", {player(1, "BOB", "b", 1), freed}, 2, 2},
        {"still his", {player(1, "BOB", "b", 1), player(2, "alice", "a", 5)}, 2, 2},
        {"taken, a free slot further",
         {player(1, "BOB", "b", 1), player(2, "CAROL", "c", 1), freed},
         2,
         3},
        {"taken, none free", {player(1, "BOB", "b", 1), player(2, "CAROL", "c", 1)}, 2, 3},
        {"past the end taken", {player(1, "BOB", "b", 1)}, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<PlayerRecord>& file = c.onFile;
        visitfiles::write_players(file);
        open_casino_files(casino_files(), visit_records(), "TEST1");
        visit_records().currentPlayer = player(c.chosen, "ALICE", "Ali", 4321);
        // Makes the chosen slot the current one, as a login would. The close that follows may
        // still move the player to another.
        set_current_player(visit_records(), c.chosen);
        close_casino_files(casino_files(), visit_records(), true, "TEST2");
        std::vector<PlayerRecord> saved = visitfiles::read_players();
        ASSERT_GE(int(saved.size()), c.savedAt);
        EXPECT_EQ(visitfiles::trimmed(saved[size_t(c.savedAt - 1)].name, 32), "ALICE");
        // The number inside the record must follow the move: chosen as 2 but saved in slot 3, it
        // has to read 3.
        EXPECT_EQ(saved[size_t(c.savedAt - 1)].recordNumber, c.savedAt);
        EXPECT_EQ(saved[size_t(c.savedAt - 1)].money, 4321);
        int players = 0;
        for (const PlayerRecord& p : saved) players += p.recordNumber > 0;
        int before = 0;
        for (const PlayerRecord& p : file) before += p.recordNumber > 0;
        // A newcomer adds one player to the count, whether he takes a free slot or a new one. Only
        // the player who replaces his own record leaves it unchanged. A lost record of another
        // node would show up here.
        bool replacedHimself = std::string(c.what) == "still his";
        EXPECT_EQ(players, before + (replacedHimself ? 0 : 1));
    }
}

// Another node writing a record at the moment of the save: the save waits for it.
class ReleasingHost : public fake::FakeHost {
  public:
    // Lets the other node go during the third sleep, so the waiting is reproducible without a
    // second thread.
    void sleep_ms(int ms) override {
        FakeHost::sleep_ms(ms);
        if (++naps == 3 && other != nullptr) other->release();
    }
    // Not owned. The test clears it before the node it points to goes out of scope.
    testdir::OtherNode* other = nullptr;
    int naps = 0;
};

// Needs its own host, so it does without ExitsTest and prepares the directory, the terminal state
// and the host itself.
TEST(SaveUnderLock, WaitsOutAnotherNodesShortWrite) {
    testdir::ScopedCasinoDir dir;
    ReleasingHost host;
    fake::reset_terminal_state();
    platform::set_host(&host);
    visitfiles::write_info("Dec 22 2026");
    visitfiles::write_players({player(1, "ALICE", "alice", 700)});
    open_casino_files(casino_files(), visit_records(), "TEST1");
    read_player(casino_files(), visit_records(), true, 1, "TEST2");
    visit_records().currentPlayer.money = 1234;
    {
        // Holds the player file from here to the end of the block. ASSERT_TRUE makes sure the lock
        // was really obtained, or the save would pass without having waited.
        testdir::OtherNode other("CSPLAYER.DAT", kModeUpdate);
        ASSERT_TRUE(other.holds());
        host.other = &other;
        close_casino_files(casino_files(), visit_records(), true, "TEST3");
        host.other = nullptr;
    }
    // The host is a local object, so the platform must forget it before the test returns.
    platform::set_host(nullptr);
    // Exactly three: opening and reading did not sleep, and the save got through on the first try
    // after the release.
    EXPECT_EQ(host.naps, 3);
    EXPECT_EQ(visitfiles::read_players()[0].money, 1234);
    // The error log may be absent. If there is one, the wait must not have left this entry in it.
    EXPECT_FALSE(std::filesystem::exists("MIRABET.ERR") &&
                 testdir::read_all("MIRABET.ERR").find("(111)") != std::string::npos);
}

// The changed amount of 1 exists only in memory. The file must still say 700 and no bulletin may
// appear.
TEST_F(ExitsTest, FatalExitSavesNothing) {
    visitfiles::write_players({player(1, "ALICE", "alice", 700)});
    open_casino_files(casino_files(), visit_records(), "TEST1");
    read_player(casino_files(), visit_records(), true, 1, "TEST2");
    visit_records().currentPlayer.money = 1;
    EXPECT_EQ(fake::exit_code_of([] {
                  fatal_exit(casino_files(), visit_records(), door_state().ui.screenStyle,
                             door_state().supervisor);
              }),
              0);
    EXPECT_EQ(visitfiles::read_players()[0].money, 700);
    EXPECT_FALSE(std::filesystem::exists("BULLET"));
}

TEST_F(ExitsTest, PlainExitWritesNoPlayer) {
    visitfiles::write_players({player(1, "ALICE", "alice", 700)});
    // The whole file is compared, not just the money, so that even a rewrite of one field would be
    // noticed.
    std::string before = testdir::read_all("CSPLAYER.DAT");
    open_casino_files(casino_files(), visit_records(), "TEST1");
    EXPECT_EQ(fake::exit_code_of(
                  [] { plain_exit(casino_files(), visit_records(), door_state().ui.screenStyle); }),
              0);
    EXPECT_EQ(testdir::read_all("CSPLAYER.DAT"), before);
}

// The ends that can come from anywhere leave the terminal in the normal colours of the style
// they are handed, whatever the door state holds, and tell the supervisor handed (of its
// node) that the caller takes no points back.
TEST_F(ExitsTest, EndsWithoutTheVisitUseTheStyleAndTheSupervisorHanded) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below cannot capture anything and get the style
        // and the supervisor only as arguments.
        void (*end)(const ui::ScreenStyle& screenStyle, const bbs::SupervisorState& supervisor);
        int code;
        bool toldTheSupervisor;
    };
    const Case cases[] = {
        {"fatal",
         [](const ui::ScreenStyle& s, const bbs::SupervisorState& m) {
             fatal_exit(casino_files(), visit_records(), s, m);
         },
         0, true},
        {"fatal data error",
         [](const ui::ScreenStyle& s, const bbs::SupervisorState& m) {
             fatal_data_error_exit(casino_files(), visit_records(), s, m);
         },
         1, true},
        {"refusal",
         [](const ui::ScreenStyle& s, const bbs::SupervisorState&) {
             refusal_exit(casino_files(), visit_records(), s);
         },
         1, false},
        {"plain",
         [](const ui::ScreenStyle& s, const bbs::SupervisorState&) {
             plain_exit(casino_files(), visit_records(), s);
         },
         0, false},
    };
    // Node 7 here and node 2 in the door state: the number in the name of the points file tells
    // which of the two was used.
    bbs::SupervisorState supervisor;
    supervisor.monitorPresent = 1;
    supervisor.node = 7;
    visitfiles::write_players({player(1, "ALICE", "alice", 700)});
    ui::ScreenStyle handed;
    ui::load_screen_style(handed, 3);
    const std::string normal = std::string(handed.bgColour[8]) + handed.attrNormal;
    // An empty sequence would match the end of any output, and the comparison below would prove
    // nothing.
    ASSERT_FALSE(normal.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what the previous case left, so that the file can only come from the ending
        // under test.
        std::filesystem::remove("points7.dor");
        ui::load_screen_style(door_state().ui.screenStyle, 0);  // not the style handed
        door_state().terminal.callerInfo.nodeNumber = 2;    // nor the node
        door_state().supervisor.monitorPresent = 1;         // nor the supervisor
        door_state().supervisor.node = 2;
        // Without this, an ending that writes nothing would pass on the colours left by the one
        // before.
        host_->console_.written.clear();
        open_casino_files(casino_files(), visit_records(), "TEST1");
        EXPECT_EQ(fake::exit_code_of([&] { c.end(handed, supervisor); }), c.code);
        const std::string& seen = host_->console_.written;
        // Has to come before the substr, whose start would wrap around if the output were shorter
        // than the sequence.
        ASSERT_GE(seen.size(), normal.size()) << seen;
        EXPECT_EQ(seen.substr(seen.size() - normal.size()), normal) << seen;
        EXPECT_EQ(std::filesystem::exists("points7.dor"), c.toldTheSupervisor);
        EXPECT_FALSE(std::filesystem::exists("points2.dor"));
    }
    // The door state outlives this test, so the supervisor is switched off again for the tests
    // that follow.
    door_state().supervisor.monitorPresent = 0;
}

}  // namespace
