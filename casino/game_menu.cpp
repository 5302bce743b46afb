// The game menu: nine items at column 29, rows 8-16, worked with the keypad digits.
#include "casino/game_menu.h"

#include <malloc.h>

#include <string>

#include "casino/code_pages.h"
#include "casino/door_state.h"
#include "casino/player_editor.h"
#include "casino/settings_menus.h"
#include "data/data_state.h"
#include "data/player_record.h"
#include "games/games.h"
#include "terminal/input.h"
#include "terminal/output.h"
#include "ui/header.h"
#include "ui/marker_loop.h"
#include "ui/screen_style.h"

namespace casino {

using namespace ui;

namespace {

constexpr int kMenuColour = 6;
constexpr int kColumn = 29;
constexpr int kFirstRow = 8;
// Index of the last item, counted from 0: the table and the marker loop take kLastItem + 1 = 9
// entries, on rows 8 to 8 + 8 = 16.
constexpr int kLastItem = 8;
constexpr int kKeyCtrlE = 5;

// The position in this table is the value of menu.selection that game_menu dispatches on: 0 to 5
// are games, 6 the message pause, 7 the graphics mode, 8 the way out. Moving an entry means
// changing that dispatch too.
const char* const kItems[kLastItem + 1] = {
    "[ ]  High/Low",           "[ ]  Baccarat",
    "[ ]  Draw Poker",         "[ ]  Keno",
    "[ ]  Blackjack",          "[ ]  Cource de Chevaux",
    "[ ]  Pause des Messages", "[ ]  Changer le Graphique",
    "[ ]  Retourner au BBS",
};

// The whole screen is drawn again when kAll is asked for, and at each redraw in IBM colour mode;
// otherwise clearing the play area is enough and spares the caller the transmission of the rest.
void draw_menu(GameMenuState& menu, const ScreenStyle& screenStyle, int mode) {
    if (menu.redraw == MenuRedraw::kAll || mode == kModeIbmColour) {
        draw_game_screen(screenStyle, mode, kMenuColour);
    } else {
        clear_play_area(screenStyle);
    }
    terminal::put_string(screenStyle.attrBold);
    terminal::goto_xy(22, 6);
    terminal::put_string("S E L E C T I O N   D E S   J E U X");
    terminal::goto_xy(22, 7);
    // The rule is as wide as the spaced title, 35 characters. 0xCD is the double horizontal line
    // of the IBM character set, so plain and Mac callers get '=' instead; a mode outside these
    // four gets no rule.
    if (mode == kModePlain || mode == kModeMac) {
        terminal::put_string(std::string(35, '=').c_str());
    } else if (mode == kModeIbm || mode == kModeIbmColour) {
        terminal::put_string(std::string(35, '\xCD').c_str());
    }
    terminal::put_string(screenStyle.attrNormal);
    for (int i = 0; i <= kLastItem; ++i) {
        terminal::goto_xy(kColumn, kFirstRow + i);
        terminal::put_string(kItems[i]);
    }
    // The request is used up here; without this game_menu would draw the menu again on each pass.
    menu.redraw = MenuRedraw::kNone;
}

enum class Choice { kItem, kRedraw, kEditor, kDone };

// Reads keys until one chooses an item, asks for a redraw, opens the editor or ends.
Choice read_choice(GameMenuState& menu, EditorFlags& editor, const data::CasinoFiles& files,
                   const data::VisitRecords& visit, const ScreenStyle& screenStyle) {
    static const char kExitKeys[] = {char(kKeyCtrlE), '\0'};
    MarkerLoop loop{nullptr, kLastItem + 1, kOptionMenu, kConfirmNothing,
                    false,   kExitKeys,     kColumn,     kFirstRow};
    for (;;) {
        // The loop works on a 16-bit copy of the position, stored back whatever the result, so the
        // mark stays where the caller left it after a redraw, a refused editor or Escape.
        int16_t marked = int16_t(menu.selection);
        int key = 0;
        MarkerResult result = run_marker_loop(screenStyle, loop, &marked, &key);
        menu.selection = marked;
        switch (result) {
            case kMarkerChosen:
                return Choice::kItem;
            case kMarkerRedraw:
                // Set before returning, because game_menu does nothing for kRedraw except go round
                // its loop and draw.
                menu.redraw = MenuRedraw::kAll;
                return Choice::kRedraw;
            case kMarkerEnded:
                return Choice::kDone;
            case kMarkerKey:
                // When the editor is neither granted nor ends the visit, the keys are read again
                // with nothing redrawn.
                if (key == kKeyCtrlE) {
                    const EditorAccess access = request_editor(editor, files, visit);
                    if (access == EditorAccess::kGranted) return Choice::kEditor;
                    if (access == EditorAccess::kVisitEnds) return Choice::kDone;
                }
                break;
            // Escape does not leave the menu; the last item does.
            case kMarkerEscape:
                break;
        }
    }
}

}  // namespace

void game_menu(DoorState& door) {
    GameMenuState& menu = door.menu;
    // A reference, so that the next draw uses whatever the graphics menu or the player editor has
    // put in the same style.
    const ScreenStyle& screenStyle = door.ui.screenStyle;
    if (!menu.startGivenBack) {
        // The menu is where a caller sits longest: the heap's free pages that the start of
        // the visit let go (drop file, configuration, files read whole) go back to the
        // system once, instead of staying with the node for the whole visit. What a game
        // lets go stays for the next game.
        malloc_trim(0);
        release_program_pages();
        // Kept in the door's state, not in a local, so a second call of game_menu would not repeat
        // the work.
        menu.startGivenBack = true;
    }
    bool done = false;
    while (!done) {
        if (menu.redraw != MenuRedraw::kNone) {
            draw_menu(menu, screenStyle, door.visit.currentPlayer.graphicsMode);
        }
        Choice choice = read_choice(menu, door.editor, door.files, door.visit, screenStyle);
        switch (choice) {
            case Choice::kDone:
                done = true;
                break;
            case Choice::kRedraw:
                break;
            case Choice::kEditor: {
                const int marked = menu.selection;
                done = run_player_editor(door.files, door.visit, door.ui.screenStyle);
                menu.selection = marked;
                menu.redraw = MenuRedraw::kMenu;
                break;
            }
            case Choice::kItem:
                // The games are numbered from 1 and the items from 0: Blackjack, item 4, is
                // started as game 5.
                if (menu.selection <= 5) {
                    const games::GameSeat seat{door.visit.currentPlayer, door.table.deck,
                                               door.ui.screenStyle};
                    done = games::play_game(menu.selection + 1, seat, door.files, door.visit) ==
                           games::PlayOutcome::kVisitEnds;
                    // After item 5, the horse race, the full screen is drawn again; the other
                    // games need only the menu part.
                    menu.redraw = menu.selection == 5 ? MenuRedraw::kAll : MenuRedraw::kMenu;
                } else if (menu.selection == 6) {
                    done = pause_menu(door.visit.currentPlayer, screenStyle);
                    menu.redraw = MenuRedraw::kMenu;
                } else if (menu.selection == 7) {
                    done = graphics_menu(door.visit.currentPlayer, door.ui.screenStyle);
                    menu.redraw = MenuRedraw::kMenu;
                } else {
                    done = true;
                }
                break;
        }
    }
}

}  // namespace casino
