// The one marker loop of the menus and games: the keypad rule, moves that print the empty
// marker at the old place, and nothing printed for a move at an edge.
#include <gtest/gtest.h>

#include <string>

#include "data/data_state.h"
#include "data/player_record.h"
#include "games/games_state.h"
#include "support/fake_host.h"
#include "support/installed_door.h"
#include "support/occurrences.h"
#include "terminal/caller_info.h"
#include "terminal/terminal_state.h"
#include "ui/marker_loop.h"
#include "ui/screen_style.h"

namespace {

// Runs the loop on the local console with ANSI on and the mode 0 style. The style lives in the
// shared ui_state(), so it is loaded afresh for each test.
class MarkerLoopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::reset_terminal_state();
        terminal::terminal_state().callerInfo.graphicsLevel = 2;
        terminal::terminal_state().callerInfo.comPort = 0;
        visit_records().currentPlayer = data::PlayerRecord{};
        ui::load_screen_style(ui_state().screenStyle, 0);
    }
    // A column of three items at (29, 8) to (29, 10), run until a key ends the loop.
    ui::MarkerResult run(const std::string& keys, int16_t& choice) {
        // Queued before the loop starts, so the string must end in a key that ends it, here Return
        // or the star.
        host_->type_local(keys);
        ui::MarkerLoop loop{nullptr, 3, ui::kOptionMenu, ui::kConfirmNothing};
        // Column and row count from 0, while the ANSI positions in the tests count from 1: item 0
        // appears at 9;30 and item 1 at 10;30.
        loop.column = 29;
        loop.firstRow = 8;
        // choice is both the item to start on and the item the loop ended on.
        return ui::run_marker_loop(ui_state().screenStyle, loop, &choice);
    }
    std::string& shown() { return host_->console_.written; }
    fake::ScopedFakeHost host_;
};

// With three items, 8 and 2 step up and down but stop at 0 and 2, 7 and 1 jump to the first and
// last item, and other digits leave the item alone.
TEST(KeypadItem, MovesWithoutWrapping) {
    struct {
        int key, current, expected;
    } const cases[] = {
        {'8', 1, 0}, {'8', 0, 0}, {'2', 1, 2}, {'2', 2, 2},
        {'7', 2, 0}, {'1', 0, 2}, {'5', 1, 1}, {'4', 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ui::keypad_item(c.key, c.current, 3), c.expected) << char(c.key) << c.current;
    }
}

TEST_F(MarkerLoopTest, AMoveEmptiesTheOldPlace) {
    int16_t choice = 0;
    EXPECT_EQ(run("2\r", choice), ui::kMarkerChosen);
    EXPECT_EQ(choice, 1);
    EXPECT_EQ(
        fake::occurrences(shown(), std::string("\033[9;30H") + ui_state().screenStyle.markerEmpty),
        1u);
    EXPECT_EQ(fake::occurrences(shown(),
                                std::string("\033[10;30H") + ui_state().screenStyle.markerSelected),
              1);
}

TEST_F(MarkerLoopTest, AMoveAtAnEdgePrintsNoEmptyMarker) {
    for (const char* keys : {"7\r", "8\r"}) {
        SCOPED_TRACE(keys);
        // The console's buffer keeps growing over the runs, so it is emptied before each count.
        shown().clear();
        int16_t choice = 0;
        EXPECT_EQ(run(keys, choice), ui::kMarkerChosen);
        EXPECT_EQ(choice, 0);
        EXPECT_EQ(fake::occurrences(shown(), ui_state().screenStyle.markerEmpty), 0u) << shown();
    }
    shown().clear();
    int16_t last = 2;
    EXPECT_EQ(run("1\r", last), ui::kMarkerChosen);
    // Counted over the entire output, so starting the loop must not print an empty marker either.
    EXPECT_EQ(fake::occurrences(shown(), ui_state().screenStyle.markerEmpty), 0u) << shown();
}

TEST_F(MarkerLoopTest, StarAsksForARedraw) {
    int16_t choice = 1;
    EXPECT_EQ(run("*", choice), ui::kMarkerRedraw);
    // The item is kept, so the menu can be drawn again and the loop resumed at the same place.
    EXPECT_EQ(choice, 1);
}

}  // namespace
