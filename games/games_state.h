// The games' part of the door's state (see terminal/terminal_state.h): the table's deck.
// The random generator the games draw from is the terminal's (the drop-file dispatch seeds
// it).
#pragma once

#include "games/deck.h"
#include "ui/ui_state.h"

struct TableState {
    Deck deck = {};  // the games deal from position 0 upward
};

class GamesLayer : public UiLayer {
  public:
    void reset() override;

    TableState table;
};

// The installed object's part; a program without a GamesLayer (or above) installed aborts.
TableState& table_state();
