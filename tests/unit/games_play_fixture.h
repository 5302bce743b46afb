// A game played on the fake machine: a local player in a chosen graphics mode, keys typed
// ahead, the bytes the local screen received.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "data/data_state.h"
#include "data/player_record.h"
#include "games/deck.h"
#include "games/game_seat.h"
#include "games/games_state.h"
#include "support/fake_host.h"
#include "support/installed_door.h"
#include "support/occurrences.h"
#include "terminal/caller_info.h"
#include "terminal/random.h"
#include "terminal/terminal_state.h"
#include "ui/screen_style.h"

class GamePlay : public ::testing::Test {
  protected:
    void SetUp() override {
        terminal::terminal_state().callerInfo.graphicsLevel = 2;
        visit_records().currentPlayer = data::PlayerRecord{};
        visit_records().currentPlayer.money = 10000;
        mode(0);
        terminal::seed_random(1);
        games::reset_deck(table_state().deck);
    }
    void TearDown() override {
        terminal::seed_random(1);
        games::reset_deck(table_state().deck);
        visit_records().currentPlayer = data::PlayerRecord{};
    }
    void mode(int m) {
        visit_records().currentPlayer.graphicsMode = int16_t(m);
        ui::load_screen_style(ui_state().screenStyle, m);
    }
    // What the games are handed: the player, the deck and the style set up above.
    games::GameSeat seat() {
        return {visit_records().currentPlayer, table_state().deck, ui_state().screenStyle};
    }
    void keys(const std::string& text) { host->type_local(text); }
    std::string& out() { return host->console_.written; }
    int count(const std::string& text) { return int(fake::occurrences(out(), text)); }
    static std::string at(int column, int row) {
        return "\033[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
    }

    fake::ScopedFakeHost host;
};
