// The door's state: one object for the whole run, holding every layer's part (see
// terminal/terminal_state.h). The two programs' mains and the test fixtures create it and
// install it; reset() puts every part back as at the start of a run.
#pragma once

#include <cstdint>

#include "data/time_table.h"
#include "games/games_state.h"

// The game menu's position for the whole run: the caller comes back to the item he chose.
struct GameMenuState {
    int selection = 0;
    int redrawLevel = 2;  // the whole screen first
};

// The sysop's editor: may this player open it, and has the password been given this run.
struct EditorFlags {
    int16_t editorAllowed = 0;   // the player is the sysop
    int16_t editorUnlocked = 0;  // the password was given at the first Ctrl-E
};

// CASINO.TIM as read at start-up, and the caller's class in it.
struct PlayTime {
    TimeTable timeTable;
    int16_t timeClass = -1;  // 0-7; -1 no time control
};

// The start-up's answers cut into words, and the two upper-cased copies compared.
struct TypedWords {
    char wordTable[16][32] = {};
    char upperA[128] = {};
    char upperB[128] = {};
};

class DoorState : public GamesLayer {
  public:
    void reset() override;

    GameMenuState menu;
    EditorFlags editor;
    PlayTime playTime;
    TypedWords words;
};

// The installed object; a program without a DoorState installed aborts.
DoorState& door_state();
