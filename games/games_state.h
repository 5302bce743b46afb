// The games' part of the door's state (see terminal/terminal_state.h): the table's deck, and
// the screens' part (ui/ui_state.h), which the games' layer holds for the screens below it.
// The random generator the games draw from is the terminal's (the drop-file dispatch seeds
// it). The games are handed the player, the deck and the style in their seat
// (games/game_seat.h), never this object.
#pragma once

#include "bbs/bbs_state.h"
#include "games/deck.h"
#include "ui/ui_state.h"

namespace games {

struct TableState {
    Deck deck = {};  // the games deal from position 0 upward
};

class GamesLayer : public bbs::BbsLayer {
  public:
    void reset() override;

    ui::UiState ui;
    TableState table;
};

}  // namespace games
