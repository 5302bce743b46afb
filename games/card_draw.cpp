// The shuffle message and the card drawing routines.
#include "games/card_draw.h"

#include <cstdio>
#include <cstdlib>

#include "data/player_record.h"
#include "games/deck.h"
#include "terminal/output.h"
#include "ui/message_line.h"
#include "ui/screen_style.h"

namespace games {

// Draws cards as four separately placed rows of five columns and covers the shuffle with a
// message. A face is first built as plain text and colour strings by card_picture, then sent to
// the terminal by draw_card_face, so the layout stays apart from the output. The player's graphics
// mode picks between shaded or coloured cards and plain characters. Each drawing ends with a
// colour string so that later text does not take on the card's colours.
void shuffle_deck(Deck& deck) {
    ui::put_at(ui::kMessageColumn, ui::kMessageRow, "Je Brasse...");
    permute_deck(deck);
    ui::clear_message_line();
}

void draw_card_back(const GameSeat& seat, int column, int row) {
    const ui::ScreenStyle& screenStyle = seat.screenStyle;
    int mode = seat.player.graphicsMode;
    // In code page 437 the byte B1 is a shaded block; the other modes get percent signs, like the
    // empty places in the table's screen text.
    const char* back = (mode == 2 || mode == 3) ? "\xB1\xB1\xB1\xB1\xB1" : "%%%%%";
    terminal::put_string(screenStyle.attrNormal);
    for (int i = 0; i < 4; ++i) {
        // Each row is positioned on its own, since a line break would not return to the card's
        // column.
        terminal::goto_xy(column, row + i);
        terminal::put_string(back);
    }
    terminal::put_string(screenStyle.attrNormal);
}

void draw_card_face(const GameSeat& seat, int position, int column, int row) {
    if (position < 0 || position >= kDeckSize) std::abort();  // the games deal within the deck
    CardPicture picture =
        card_picture(seat.screenStyle, seat.deck[position], seat.player.graphicsMode);
    terminal::put_string(picture.colour);
    for (int i = 0; i < 4; ++i) {
        terminal::goto_xy(column, row + i);
        terminal::put_string(picture.rows[i]);
    }
    terminal::put_string(picture.end);
}

namespace {

// Rank as printed on a card face.
const char* const kRankText[13] = {"A", "2", "3",  "4", "5", "6", "7",
                                   "8", "9", "10", "J", "Q", "K"};
// Suit letter of the plain screens, and the code page 437 symbol of the IBM screens.
const char kSuitLetter[4] = {'c', 'k', 't', 'p'};
// The order must match the Suit values, which index this table and the letters above.
const char kSuitSymbol[4] = {3, 4, 5, 6};

const char kBlackOnWhite[] = "\033[0;30;47m";
const char kRedOnWhite[] = "\033[0;31;47m";
const char kCardEnd[] = "\033[0;37;40m";

}  // namespace

CardPicture card_picture(const ui::ScreenStyle& screenStyle, Card card, int mode) {
    CardPicture picture{};
    // Rank and suit index the tables unchecked, so the card must hold a rank of 0 to 12 and a suit
    // of 0 to 3.
    const char* rank = kRankText[card.rank];
    picture.end = kCardEnd;
    if (mode == 2 || mode == 3) {
        bool red = card.suit == kHearts || card.suit == kDiamonds;
        // Only mode 3 shows hearts and diamonds in red; mode 2 prints every suit black on white.
        picture.colour = (mode == 3 && red) ? kRedOnWhite : kBlackOnWhite;
        // Four bytes are just enough for the longest corner: the two digits of a ten, the symbol
        // and the closing zero.
        char corner[4];
        std::snprintf(corner, sizeof corner, "%s%c", rank, kSuitSymbol[card.suit]);
        // The corner is padded on the right here and on the left in the last row, which puts it in
        // opposite corners and keeps both rows 5 columns wide.
        std::snprintf(picture.rows[0], sizeof picture.rows[0], "%-5s", corner);
        std::snprintf(picture.rows[1], sizeof picture.rows[1], "     ");
        std::snprintf(picture.rows[2], sizeof picture.rows[2], "     ");
        std::snprintf(picture.rows[3], sizeof picture.rows[3], "%5s", corner);
    } else {
        picture.colour = screenStyle.fgColour[7];
        std::snprintf(picture.rows[0], sizeof picture.rows[0], "+---+");
        // The ten fills the face: no blank before its closing bar.
        std::snprintf(picture.rows[1], sizeof picture.rows[1],
                      card.rank == kTen ? "|%s%c|" : "|%s%c |", rank, kSuitLetter[card.suit]);
        std::snprintf(picture.rows[2], sizeof picture.rows[2], "|   |");
        std::snprintf(picture.rows[3], sizeof picture.rows[3], "+---+");
    }
    return picture;
}

}  // namespace games
