// The deck and its shuffle.
#include "games/deck.h"

#include <cstdio>
#include <utility>

#include "ui/screen_style.h"
#include "terminal/random.h"

Card deck[kDeckSize];

int16_t reset_deck() {
    for (int s = 0; s < 4; ++s) {
        for (int r = 0; r < 13; ++r) deck[13 * s + r] = Card{int8_t(s), int8_t(r)};
    }
    return 0;
}

namespace {

// A draw whose low 6 bits name a deck position; 52 to 63 are thrown away.
int draw_position() {
    for (;;) {
        int p = random_next() & 63;
        if (p < kDeckSize) return p;
    }
}

}  // namespace

void permute_deck() {
    for (int i = 0; i < 5000; ++i) {
        int a = draw_position();
        int b = draw_position();
        std::swap(deck[a], deck[b]);
    }
}

namespace {

// Rank as printed on a card face.
const char* const kRankText[13] = {"A", "2", "3",  "4", "5", "6", "7",
                                   "8", "9", "10", "J", "Q", "K"};
// Suit letter of the plain screens, and the code page 437 symbol of the IBM screens.
const char kSuitLetter[4] = {'c', 'k', 't', 'p'};
const char kSuitSymbol[4] = {3, 4, 5, 6};

const char kBlackOnWhite[] = "\033[0;30;47m";
const char kRedOnWhite[] = "\033[0;31;47m";
const char kCardEnd[] = "\033[0;37;40m";

}  // namespace

CardPicture card_picture(Card card, int mode) {
    CardPicture picture{};
    const char* rank = kRankText[card.rank];
    picture.end = kCardEnd;
    if (mode == 2 || mode == 3) {
        bool red = card.suit == kHearts || card.suit == kDiamonds;
        picture.colour = (mode == 3 && red) ? kRedOnWhite : kBlackOnWhite;
        char corner[4];
        std::snprintf(corner, sizeof corner, "%s%c", rank, kSuitSymbol[card.suit]);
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
