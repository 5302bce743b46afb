// The routines the games share: messages, line events, questions, bets, marker loops,
// and the drawing of a game's screen table.
#include "games/game_common.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "casino/screen.h"
#include "casino/screen_style.h"
#include "data/player_record.h"
#include "games/game_screens.h"
#include "terminal/input.h"
#include "terminal/output.h"
#include "terminal/time_routines.h"

namespace {

void clear_message_line(int row) {
    goto_xy(kMessageColumn, row);
    clear_to_eol();
}

}  // namespace

int16_t pause_result(int n) {
    int factor = currentPlayer.pauseIndex + 1;
    // A damaged record must not stop the game for hours, nor skip the pause.
    if (factor < 1) factor = 1;
    if (factor > 5) factor = 5;
    wait_seconds(n * factor);
    return 0;
}

void show_message(const char* text, int row, int pause) {
    goto_xy(kMessageColumn, row);
    put_string(text);
    pause_result(pause);
    clear_message_line(row);
}

void put_at(int column, int row, const char* text) {
    goto_xy(column, row);
    put_string(text);
}

void show_total(int column, const char* format, int total) {
    char text[24];
    std::snprintf(text, sizeof text, format, total);
    put_at(column, 16, text);
}

void show_money_line() {
    char text[48];
    std::snprintf(text, sizeof text, "Il vous reste : $%ld        ", long(currentPlayer.money));
    goto_xy(1, 20);
    put_string(text);
}

void change_money(int32_t change) {
    int64_t sum = int64_t(currentPlayer.money) + change;
    if (sum > INT32_MAX) sum = INT32_MAX;
    if (sum < INT32_MIN) sum = INT32_MIN;
    currentPlayer.money = int32_t(sum);
}

int16_t game_key_event(int key) {
    switch (key) {
        case kKeyCarrierLost:
        case kKeyIdle:
        case kKeyTimeUp:
            goto_xy(kMessageColumn, kMessageRow);
            show_key_event(key);
            return -1;
        case kKeyTimeWarning:
            goto_xy(kMessageColumn, kMessageRow);
            show_key_event(key);
            clear_message_line(kMessageRow);
            return 0;
        default:
            return 0;
    }
}

int read_game_key() {
    for (;;) {
        int key = get_key();
        if (key > 0) return key;
        if (game_key_event(key) != 0) return -1;
    }
}

int16_t line_event_ends(const char* line) {
    if (show_line_event(line) == 0) return 0;
    wait_seconds(4);
    return 1;
}

int16_t ask_line(const char* prompt, char* line, int row) {
    goto_xy(kMessageColumn, row);
    put_string(prompt);
    line[0] = '\0';
    get_line(line);
    line[80] = '\0';
    clear_message_line(row);
    return line_event_ends(line) ? kGameEnded : 0;
}

int16_t ask_yes_no(const char* prompt, int row) {
    char line[81];
    if (ask_line(prompt, line, row) != 0) return kGameEnded;
    return (std::toupper((unsigned char)line[0]) == 'O' && line[1] == '\0') ? 1 : 0;
}

int16_t ask_bet(const BetRules& rules, int32_t* defaultBet, int32_t* bet, int row) {
    char prompt[96];
    std::snprintf(prompt, sizeof prompt, rules.prompt, long(*defaultBet));
    char line[81];
    if (ask_line(prompt, line, row) != 0) return kBetEnded;
    int32_t amount = line[0] == '\0' ? *defaultBet : parse_bet(line);
    if (rules.defaultFollowsTyped) *defaultBet = amount;
    const char* refusal = bet_refusal(amount, rules, currentPlayer.money);
    if (refusal != nullptr) {
        show_message(refusal, row);
        return kBetRefused;
    }
    *defaultBet = amount;
    *bet = amount;
    return kBetAccepted;
}

int16_t run_marker_loop(const MarkerLoop& loop, int16_t* choice, int* key) {
    auto put_marker = [&](int16_t at, const char* marker) {
        goto_xy(loop.places[at].column, loop.places[at].row);
        put_string(marker);
    };
    auto move_to = [&](int16_t to) {
        if (to < 0 || to >= loop.count || to == *choice) return;
        put_marker(*choice, screenStyle.markerEmpty);
        *choice = to;
    };
    bool menu = loop.keys == kOptionMenu;
    for (;;) {
        put_marker(*choice, screenStyle.markerSelected);
        int k = get_key();
        if (k < 0) {
            if (game_key_event(k) != 0) return kMarkerEnded;
            continue;
        }
        if (k == 13 || k == ' ') {
            if (loop.confirm == kConfirmChosen) put_marker(*choice, screenStyle.markerChosen);
            if (loop.confirm == kConfirmEmpty) put_marker(*choice, screenStyle.markerEmpty);
            return kMarkerChosen;
        }
        if (menu) {
            if (k == '8')
                move_to(int16_t(*choice - 1));
            else if (k == '2')
                move_to(int16_t(*choice + 1));
            else if (k == '7')
                move_to(0);
            else if (k == '1')
                move_to(int16_t(loop.count - 1));
            else if (k == '*')
                return kMarkerRedraw;
        } else {
            if (k == '4')
                move_to(int16_t(*choice - 1));
            else if (k == '6')
                move_to(int16_t(*choice + 1));
        }
        if (k == 27 && loop.escape) return kMarkerEscape;
        if (loop.exitKeys != nullptr && std::strchr(loop.exitKeys, k) != nullptr) {
            if (key != nullptr) *key = k;
            return kMarkerKey;
        }
    }
}

int16_t run_option_menu(const MarkerPlace* places, int16_t count, int16_t* choice) {
    MarkerLoop loop{places, count, kOptionMenu, kConfirmChosen};
    return run_marker_loop(loop, choice);
}

int16_t run_choice_row(const MarkerPlace* places, int16_t count, int16_t* choice,
                       ConfirmMark confirm, bool escape) {
    MarkerLoop loop{places, count, kChoiceRow, confirm, escape};
    return run_marker_loop(loop, choice);
}

void draw_screen_table(const GameScreen& screen) {
    int mode = currentPlayer.graphicsMode;
    if (mode == 3) {
        draw_game_screen(screen.headerColour);
    } else {
        clear_play_area();
    }
    put_string(screenStyle.fgColour[7]);
    for (int i = 0; i < screen.lineCount; ++i) {
        const ScreenLine& line = screen.lines[i];
        goto_xy(line.column, line.row);
        put_string(screen_line_text(screen, line, mode).c_str());
    }
    put_string(screenStyle.fgColour[mode == 3 ? screen.ruleColourMode3 : screen.ruleColour]);
    goto_xy(1, 19);
    put_string(screenStyle.horizontalRule);
    put_string(screenStyle.fgColour[7]);
    if (screen.limitText != nullptr) {
        goto_xy(screen.limitColumn, 20);
        put_string(screen.limitText);
    }
}

void clear_game_screen(const GameScreen& screen) {
    draw_game_screen(screen.headerColour);
}
