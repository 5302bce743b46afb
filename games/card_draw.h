// The shuffle as the caller sees it and the drawing of one card on the table.
#pragma once

#include <cstdint>

#include "games/deck.h"
#include "games/game_seat.h"

namespace games {

// Shows "Je Brasse..." on the message line and permutes the deck as it stands.
void shuffle_deck(Deck& deck);
// A card 5 columns by 4 rows with its top left at (column, row), in the player's mode.
void draw_card_back(const GameSeat& seat, int column, int row);
void draw_card_face(const GameSeat& seat, int position, int column, int row);

// What draw_card_face prints for `card` in graphics mode `mode`: the colour string sent
// first, the four rows, and the colour string that ends the card.
struct CardPicture {
    const char* colour;
    char rows[4][8];
    const char* end;
};
CardPicture card_picture(const ui::ScreenStyle& screenStyle, Card card, int mode);

}  // namespace games
