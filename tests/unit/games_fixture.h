// What the games' tests share: a caller on the fake line with an hour to play, the player
// in a chosen graphics mode, and a small ANSI screen that replays the bytes sent.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "data/data_state.h"
#include "data/player_record.h"
#include "games/deck.h"
#include "games/game_seat.h"
#include "games/games_state.h"
#include "support/fake_host.h"
#include "support/installed_door.h"
#include "terminal/caller_info.h"
#include "terminal/random.h"
#include "terminal/terminal_state.h"
#include "terminal/time_routines.h"
#include "ui/screen_style.h"

namespace games_test {

// 80 x 25 cells drawn from the ANSI sequences the program sends: cursor moves, clears,
// the back-step of the markers, and the colours (foreground 30-37, background 40-47,
// bold).
class Screen {
  public:
    struct Cell {
        char ch = ' ';
        int fg = 37;
        int bg = 40;
        bool bold = false;
    };

    void feed(const std::string& bytes) {
        for (size_t i = 0; i < bytes.size(); ++i) {
            unsigned char c = bytes[i];
            if (c == 27 && i + 1 < bytes.size() && bytes[i + 1] == '[') {
                size_t j = i + 2;
                while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7E)) ++j;
                if (j >= bytes.size()) return;
                control(bytes.substr(i + 2, j - i - 2), bytes[j]);
                i = j;
            } else if (c == '\r') {
                col_ = 0;
            } else if (c == '\n') {
                if (row_ < 24) ++row_;
            } else if (c == 7) {
                ++bells;
            } else {
                if (col_ < 80) cells_[row_][col_] = Cell{char(c), fg_, bg_, bold_};
                if (col_ < 79) ++col_;
            }
        }
    }

    std::string text(int col, int row, int len) const {
        std::string s;
        for (int i = 0; i < len && col + i < 80; ++i) s.push_back(cells_[row][col + i].ch);
        return s;
    }
    const Cell& cell(int col, int row) const { return cells_[row][col]; }
    int bells = 0;

  private:
    void control(const std::string& params, char final) {
        int a = 0, b = 0;
        std::sscanf(params.c_str(), "%d;%d", &a, &b);
        switch (final) {
            case 'H':
                row_ = a > 0 ? a - 1 : 0;
                col_ = b > 0 ? b - 1 : 0;
                break;
            case 'K':
                for (int c = col_; c < 80; ++c) cells_[row_][c] = Cell{};
                break;
            case 'J':
                for (auto& r : cells_)
                    for (auto& c : r) c = Cell{};
                row_ = col_ = 0;
                break;
            case 'D':
                col_ -= a > 0 ? a : 1;
                if (col_ < 0) col_ = 0;
                break;
            case 'm': {
                std::string p = params.empty() ? "0" : params;
                size_t start = 0;
                while (start <= p.size()) {
                    size_t end = p.find(';', start);
                    if (end == std::string::npos) end = p.size();
                    int v = std::atoi(p.substr(start, end - start).c_str());
                    if (v == 0) {
                        fg_ = 37;
                        bg_ = 40;
                        bold_ = false;
                    } else if (v == 1) {
                        bold_ = true;
                    } else if (v >= 30 && v <= 37) {
                        fg_ = v;
                    } else if (v >= 40 && v <= 47) {
                        bg_ = v;
                    }
                    start = end + 1;
                }
                break;
            }
            default:
                break;
        }
    }

    Cell cells_[25][80];
    int row_ = 0;
    int col_ = 0;
    int fg_ = 37;
    int bg_ = 40;
    bool bold_ = false;
};

// A caller on the fake line in ANSI, entered now with an hour to play.
inline void seat_caller() {
    terminal::terminal_state().callerInfo.comPort = 1;
    terminal::terminal_state().callerInfo.graphicsLevel = 2;
    terminal::terminal_state().callerInfo.sysopSnoop =
        '1';  // the local screen shows what the caller gets
    terminal::terminal_state().callerInfo.timeEntered = terminal::seconds_now();
    terminal::terminal_state().callerInfo.timeLoggedOn =
        terminal::terminal_state().callerInfo.timeEntered;
    terminal::terminal_state().callerInfo.timeToLeave =
        terminal::terminal_state().callerInfo.timeEntered + 3600;
}

class GamesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        seat_caller();
        visit_records().currentPlayer = data::PlayerRecord{};
        visit_records().currentPlayer.money = 10000;
        visit_records().currentPlayer.pauseIndex = 0;
        mode(0);
        terminal::terminal_state().randomState = 1;
        games::reset_deck(table_state().deck);
    }
    void TearDown() override {
        visit_records().currentPlayer = data::PlayerRecord{};
        terminal::terminal_state().randomState = 1;
        games::reset_deck(table_state().deck);
        ui::load_screen_style(ui_state().screenStyle, 0);
    }
    void mode(int m) {
        visit_records().currentPlayer.graphicsMode = int16_t(m);
        ui::load_screen_style(ui_state().screenStyle, m);
        if (m >= 2) ui::restore_line_drawing_rule(ui_state().screenStyle);
    }
    // What the games are handed: the player, the deck and the style set up above.
    games::GameSeat seat() {
        return {visit_records().currentPlayer, table_state().deck, ui_state().screenStyle};
    }
    // Bytes the caller received so far.
    std::string& sent() { return host->line_.sent; }
    Screen screen() const {
        Screen s;
        s.feed(host_sent());
        return s;
    }
    // The caller types `text`, one key every 100 ms after the previous scripted one.
    void type(const std::string& text) { host->type_line(text); }
    // Puts cards in the deck from position `from` on: each as 13 x suit + rank.
    static void stack(std::initializer_list<int> cards, int from = 0) {
        for (int c : cards)
            table_state().deck[from++] = games::Card{int8_t(c / 13), int8_t(c % 13)};
    }
    bool shown(const std::string& text) { return sent().find(text) != std::string::npos; }
    // On the sysop's screen (also after the line is lost).
    bool shown_locally(const std::string& text) {
        return host->console_.written.find(text) != std::string::npos;
    }

    fake::ScopedFakeHost host;

  private:
    std::string host_sent() const { return const_cast<GamesTest*>(this)->host->line_.sent; }
};

// Cards by name for stack(): suit 0 hearts, 1 diamonds, 2 clubs, 3 spades.
constexpr int card(int suit, int rank) {
    return 13 * suit + rank;
}

}  // namespace games_test
