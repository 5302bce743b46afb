// The door's state: one object for the whole run, holding every layer's part (see
// terminal/terminal_state.h). The two programs' mains and the test fixtures create it and
// install it; reset() puts every part back as at the start of a run.
#pragma once

#include <cstdint>

#include "data/time_table.h"
#include "games/games_state.h"

namespace casino {

// How much of the game menu is drawn again before its next key.
enum class MenuRedraw : uint8_t {
    kNone,  // nothing: the menu is on the screen as it was
    kMenu,  // the menu's rows over the play area
    kAll,   // the whole screen with the casino's header
};

// The game menu's position for the whole run: the caller comes back to the item he chose.
struct GameMenuState {
    int selection = 0;
    MenuRedraw redraw = MenuRedraw::kAll;  // the whole screen first
    bool startGivenBack = false;  // the free memory the start-up left is given back once
};

// The sysop's editor: may this player open it, and has the password been given this run.
struct EditorFlags {
    bool editorAllowed = false;   // the player is the sysop
    bool editorUnlocked = false;  // the password was given at the first Ctrl-E
};

// CASINO.TIM as read at start-up, and the caller's class in it.
struct PlayTime {
    data::TimeTable timeTable;
    int16_t timeClass = -1;  // 0-7; -1 no time control
};

// The start-up's answers cut into words, and the two upper-cased copies compared.
constexpr int kAnswerWords = 16;     // words split_words keeps of a line
constexpr int kAnswerWordSize = 32;  // a word's 31 characters and its NUL
constexpr int kUpperCopySize = 128;  // an upper-cased copy's 127 characters and its NUL
struct TypedWords {
    char answerWords[kAnswerWords][kAnswerWordSize] = {};  // split_words' words of a line
    char upperCopyA[kUpperCopySize] = {};                  // what upper_copy_a returns
    char upperCopyB[kUpperCopySize] = {};                  // what upper_copy_b returns
};

class DoorState : public games::GamesLayer {
  public:
    void reset() override;

    GameMenuState menu;
    EditorFlags editor;
    PlayTime playTime;
    TypedWords words;
};

}  // namespace casino
