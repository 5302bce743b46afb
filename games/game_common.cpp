// The routines the games share: the money line, bets and the drawing of a game's screen
// table.
#include "games/game_common.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "data/data_state.h"
#include "data/player_record.h"
#include "games/game_screens.h"
#include "terminal/input.h"
#include "terminal/output.h"
#include "ui/header.h"
#include "ui/screen_style.h"

namespace games {

// Writes what a framed game shows around its own play: totals, the money line, the bet prompt and
// the screen table. Text with values in it is built in a fixed local buffer by snprintf, which
// cuts what does not fit, then sent to the terminal. The player's record is only read here, except
// in change_money, so an accepted bet takes nothing from the player until the game settles it.
void show_total(int column, const char* format, int total) {
    char text[24];
    std::snprintf(text, sizeof text, format, total);
    ui::put_at(column, 16, text);
}

void show_money_line(const data::PlayerRecord& player) {
    char text[48];
    // The trailing blanks wipe the digits of a longer amount printed before, as when $10000
    // becomes $50.
    std::snprintf(text, sizeof text, "Il vous reste : $%ld        ", long(player.money));
    terminal::goto_xy(1, 20);
    terminal::put_string(text);
}

void change_money(data::PlayerRecord& player, int32_t change) {
    player.money = money_after(player.money, change);
}

BetOutcome ask_bet(const data::PlayerRecord& player, const BetRules& rules, int32_t* defaultBet,
                   int32_t* bet, int row) {
    char prompt[96];
    std::snprintf(prompt, sizeof prompt, rules.prompt, long(*defaultBet));
    char line[81];
    if (ui::ask_line(prompt, line, row)) return BetOutcome::kEnded;
    // Enter alone takes the offered amount, which is checked below like a typed one because the
    // player's money may have fallen under it.
    int32_t amount = line[0] == '\0' ? *defaultBet : parse_bet(line);
    // Set before the check, so under this rule even a refused amount is offered next time;
    // otherwise only an accepted one is.
    if (rules.defaultFollowsTyped) *defaultBet = amount;
    const char* refusal = bet_refusal(amount, rules, player.money);
    if (refusal != nullptr) {
        ui::show_message(player, refusal, row);
        return BetOutcome::kRefused;
    }
    *defaultBet = amount;
    *bet = amount;
    return BetOutcome::kAccepted;
}

void draw_screen_table(const GameSeat& seat, const GameScreen& screen) {
    const ui::ScreenStyle& screenStyle = seat.screenStyle;
    const GameLook& look = game_look(screen.game);
    int mode = seat.player.graphicsMode;
    if (mode == 3) {
        ui::draw_game_screen(screenStyle, mode, look.headerColour);
    } else {
        ui::clear_play_area(screenStyle);
    }
    terminal::put_string(screenStyle.fgColour[7]);
    for (int i = 0; i < screen.lineCount; ++i) {
        const ScreenLine& line = screen.lines[i];
        terminal::goto_xy(line.column, line.row);
        terminal::put_string(screen_line_text(screen, line, mode).c_str());
    }
    terminal::put_string(screenStyle.fgColour[mode == ui::kModeIbmColour ? look.ruleColourIbmColour
                                                                         : look.ruleColour]);
    terminal::goto_xy(1, 19);
    terminal::put_string(screenStyle.horizontalRule);
    // Leaves the rule's colour before the limit text and whatever is printed next.
    terminal::put_string(screenStyle.fgColour[7]);
    if (look.limitText != nullptr) {
        terminal::goto_xy(look.limitColumn, 20);
        terminal::put_string(look.limitText);
    }
}

void clear_game_screen(const GameSeat& seat, const GameScreen& screen) {
    ui::draw_game_screen(seat.screenStyle, seat.player.graphicsMode,
                         game_look(screen.game).headerColour);
}

}  // namespace games
