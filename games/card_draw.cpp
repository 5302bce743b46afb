// The shuffle message and the card drawing routines.
#include <cstdlib>

#include "ui/screen_style.h"
#include "data/player_record.h"
#include "games/deck.h"
#include "terminal/output.h"

int16_t shuffle_deck() {
    goto_xy(1, 22);
    put_string("Je Brasse...");
    permute_deck();
    goto_xy(1, 22);
    clear_to_eol();
    return 0;
}

int16_t draw_card_back(int column, int row) {
    int mode = currentPlayer.graphicsMode;
    const char* back = (mode == 2 || mode == 3) ? "\xB1\xB1\xB1\xB1\xB1" : "%%%%%";
    put_string(screenStyle.attrNormal);
    for (int i = 0; i < 4; ++i) {
        goto_xy(column, row + i);
        put_string(back);
    }
    put_string(screenStyle.attrNormal);
    return 0;
}

int16_t draw_card_face(int position, int column, int row) {
    if (position < 0 || position >= kDeckSize) std::abort();
    CardPicture picture = card_picture(deck[position], currentPlayer.graphicsMode);
    put_string(picture.colour);
    for (int i = 0; i < 4; ++i) {
        goto_xy(column, row + i);
        put_string(picture.rows[i]);
    }
    put_string(picture.end);
    return 0;
}
