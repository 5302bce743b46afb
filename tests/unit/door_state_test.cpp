// The door's state for the unit tests: one DoorState installed for the whole run and reset
// before every test, so that no test sees what an earlier one left in any layer.
#include "casino/door_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bbs/bbs_state.h"
#include "data/data_state.h"
#include "games/games_state.h"
#include "support/installed_door.h"
#include "terminal/terminal_state.h"

namespace {

// A test event listener holds the DoorState that the accessors of all the layers lead to, and its
// constructor installs that object before GoogleTest starts the first test. Each test start then
// calls reset on it, so a test may change the state freely without putting it back. The two tests
// below check what this rests on: that the accessors return parts of this one object, and that
// reset restores the starting values.
class DoorStateReset : public ::testing::EmptyTestEventListener {
  public:
    DoorStateReset() { install_door_state(&state_); }
    void OnTestStart(const ::testing::TestInfo&) override { state_.reset(); }

  private:
    casino::DoorState state_;
};

// Installed as the binary starts; the listeners own it from then on.
const bool kDoorStateInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new DoorStateReset);
    return true;
}();

TEST(DoorState, EveryLayerReachesItsPartOfTheOneObject) {
    casino::DoorState& door = door_state();
    // Addresses are compared, not values: a layer with a copy of its own could hold equal values
    // and still miss both the reset and the other layers' changes.
    EXPECT_EQ(&terminal::terminal_state(), &door.terminal);
    EXPECT_EQ(&casino_files(), &door.files);
    EXPECT_EQ(&visit_records(), &door.visit);
    EXPECT_EQ(&supervisor_state(), &door.supervisor);
    EXPECT_EQ(&ui_state(), &door.ui);
    EXPECT_EQ(&table_state(), &door.table);
}

TEST(DoorState, ResetPutsEveryPartBackAsARunStarts) {
    casino::DoorState& door = door_state();
    // Each value set here differs from the one expected after the reset, such as 5 against 24 for
    // lineCounter or 2 against -1 for timeClass. A field that reset left out would therefore show
    // up below.
    door.terminal.callerInfo.comPort = 3;
    door.terminal.lineCounter = 5;
    door.terminal.randomState = 99;
    door.terminal.chatActive = 1;
    door.visit.currentPlayer.money = 5;
    door.visit.currentRecord = 7;
    std::strcpy(door.files.casinoConfig.bbsName, "X");
    door.files.logOwnFileOnly = true;
    door.supervisor.monitorPresent = 1;
    door.ui.screenStyle.attrBold[0] = 'x';
    door.table.deck[0].rank = 5;
    door.menu.selection = 4;
    door.editor.editorUnlocked = true;
    door.playTime.timeClass = 2;
    door.words.answerWords[0][0] = 'A';

    door.reset();

    EXPECT_EQ(door.terminal.callerInfo.comPort, 0);
    // Clearing the object to zero bytes would not be enough: lineCounter starts at 24, randomState
    // at 1, namesRecord and timeClass at -1, and several texts are not empty. A new field with
    // such a start needs its check here.
    EXPECT_EQ(door.terminal.lineCounter, 24);
    EXPECT_EQ(door.terminal.randomState, 1u);
    EXPECT_EQ(door.terminal.chatActive, 0);
    EXPECT_EQ(std::string(door.terminal.statusLine), std::string(80, ' '));
    EXPECT_EQ(door.visit.currentPlayer.money, 0);
    EXPECT_EQ(door.visit.currentRecord, 0);
    EXPECT_STREQ(door.visit.daily.dailyDate, "Jan 01 1900");
    EXPECT_STREQ(door.files.casinoConfig.bbsName, "BBS");
    EXPECT_STREQ(door.files.casinoConfig.sysopName, "SYSOP                          ");
    EXPECT_FALSE(door.files.logOwnFileOnly);
    EXPECT_EQ(door.supervisor.monitorPresent, 0);
    EXPECT_EQ(door.supervisor.namesRecord, -1);
    EXPECT_EQ(door.ui.screenStyle.attrBold[0], '\0');
    EXPECT_EQ(door.ui.screenStyle.horizontalRule[0], '\xC4');
    EXPECT_EQ(door.table.deck[0].rank, 0);
    EXPECT_EQ(door.menu.selection, 0);
    EXPECT_FALSE(door.editor.editorUnlocked);
    EXPECT_EQ(door.playTime.timeClass, -1);
    EXPECT_EQ(door.words.answerWords[0][0], '\0');
}

}  // namespace
