// What a game works on, handed down from the game menu: the player's record (the money and
// the graphics mode), the table's deck and the screen style loaded for the player's mode.
#pragma once

#include "data/player_record.h"
#include "games/deck.h"
#include "ui/screen_style.h"

namespace games {

struct GameSeat {
    data::PlayerRecord& player;
    Deck& deck;
    const ui::ScreenStyle& screenStyle;
};

}  // namespace games
