// The pause and graphics settings of the game menu: two small selection menus in the play
// area that change currentPlayer at once; the record is written at the end of the visit.
#include "casino/settings_menus.h"

#include <cstring>

#include "data/player_record.h"
#include "terminal/input.h"
#include "terminal/output.h"
#include "ui/header.h"
#include "ui/marker_loop.h"
#include "ui/screen_style.h"

namespace casino {

using namespace ui;

namespace {

constexpr int kMenuColour = 6;

struct SettingsMenu {
    const char* title;
    int titleColumn;  // the separator starts there too, as long as the title
    int separatorLength;
    int itemColumn;
    int firstRow;
    int itemCount;
    const char* items[5];
};

constexpr int kTitleRow = 9;
constexpr int kSeparatorRow = 10;

const SettingsMenu kPauseMenu = {
    "C H A N G E M E N T   D E   L A   P A U S E",
    18,
    43,
    28,
    12,
    5,
    {"[ ]  Pause Facteur 1", "[ ]  Pause Facteur 2", "[ ]  Pause Facteur 3", "[ ]  Pause Facteur 4",
     "[ ]  Pause Facteur 5"},
};

const SettingsMenu kGraphicsMenu = {
    "C H A N G E M E N T   D U   G R A P H I Q U E",
    17,
    45,
    26,
    12,
    4,
    {"[ ]  Sans Graphique", "[ ]  Graphique MacIntosh", "[ ]  Graphique IBM",
     "[ ]  Graphique IBM Couleur"},
};

// The separator character of the player's mode; 0 for a mode that has none.
char separator_char(int mode) {
    if (mode == kModePlain || mode == kModeMac) return '=';
    if (mode == kModeIbm || mode == kModeIbmColour) return char(205);
    return 0;
}

void draw_menu(const SettingsMenu& menu, const ScreenStyle& style, int graphicsMode) {
    clear_play_area(style);
    terminal::goto_xy(menu.titleColumn, kTitleRow);
    terminal::put_string(menu.title);
    char sep = separator_char(graphicsMode);
    if (sep != 0) {
        char line[64];
        std::memset(line, sep, size_t(menu.separatorLength));
        line[menu.separatorLength] = '\0';
        terminal::goto_xy(menu.titleColumn, kSeparatorRow);
        terminal::put_string(line);
    }
    for (int i = 0; i < menu.itemCount; ++i) {
        terminal::goto_xy(menu.itemColumn, menu.firstRow + i);
        terminal::put_string(menu.items[i]);
    }
}

enum class MenuEnd { kChosen, kLineEvent, kRedraw };

// Moves the mark with the keypad keys until a choice, a line event or "*".
MenuEnd run_key_loop(const SettingsMenu& menu, const ScreenStyle& style, int graphicsMode,
                     int& selection) {
    MarkerLoop loop{nullptr, int16_t(menu.itemCount), kOptionMenu, kConfirmNothing};
    loop.column = int16_t(menu.itemColumn);
    loop.firstRow = int16_t(menu.firstRow);
    loop.eventAtMessageLine = false;
    int16_t marked = int16_t(selection);
    MarkerResult result = run_marker_loop(style, loop, &marked);
    selection = marked;
    if (result == kMarkerChosen) return MenuEnd::kChosen;
    if (result == kMarkerRedraw) {
        draw_game_screen(style, graphicsMode, kMenuColour);
        return MenuEnd::kRedraw;
    }
    return MenuEnd::kLineEvent;
}

// A value out of range in a damaged record puts the mark on the nearest item.
int start_selection(int value, const SettingsMenu& menu) {
    if (value < 0) return 0;
    if (value >= menu.itemCount) return menu.itemCount - 1;
    return value;
}

}  // namespace

bool pause_menu(data::PlayerRecord& currentPlayer, const ScreenStyle& style) {
    int selection = start_selection(currentPlayer.pauseIndex, kPauseMenu);
    for (;;) {
        draw_menu(kPauseMenu, style, currentPlayer.graphicsMode);
        switch (run_key_loop(kPauseMenu, style, currentPlayer.graphicsMode, selection)) {
            case MenuEnd::kChosen:
                currentPlayer.pauseIndex = int16_t(selection);
                return false;
            case MenuEnd::kLineEvent:
                return true;
            case MenuEnd::kRedraw:
                break;
        }
    }
}

bool graphics_menu(data::PlayerRecord& currentPlayer, ScreenStyle& style) {
    int selection = start_selection(currentPlayer.graphicsMode, kGraphicsMenu);
    for (;;) {
        draw_menu(kGraphicsMenu, style, currentPlayer.graphicsMode);
        MenuEnd end = run_key_loop(kGraphicsMenu, style, currentPlayer.graphicsMode, selection);
        if (end == MenuEnd::kChosen) currentPlayer.graphicsMode = int16_t(selection);
        // Whatever ended the loop, the screen is drawn again in the (new) mode. The login
        // leaves the rule alone for the line-drawing modes; here it is put back, since
        // an earlier choice of a plain mode may have replaced it with hyphens.
        int mode = currentPlayer.graphicsMode;
        load_screen_style(style, mode);
        if (mode == kModeIbm || mode == kModeIbmColour) restore_line_drawing_rule(style);
        if (mode != kModeIbmColour) draw_game_screen(style, mode, kMenuColour);
        if (end == MenuEnd::kChosen) return false;
        if (end == MenuEnd::kLineEvent) return true;
    }
}

}  // namespace casino
