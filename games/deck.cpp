// The deck and its shuffle.
#include "games/deck.h"

#include <utility>

#include "terminal/random.h"

namespace games {

void reset_deck(Deck& deck) {
    for (int s = 0; s < 4; ++s) {
        for (int r = 0; r < 13; ++r) deck[13 * s + r] = Card{int8_t(s), int8_t(r)};
    }
}

namespace {

// A draw whose low 6 bits name a deck position; 52 to 63 are thrown away.
int draw_position(const RandomSource& draw) {
    for (;;) {
        int p = draw() & 63;
        if (p < kDeckSize) return p;
    }
}

}  // namespace

void permute_deck(Deck& deck, const RandomSource& draw) {
    for (int i = 0; i < 5000; ++i) {
        int a = draw_position(draw);
        int b = draw_position(draw);
        std::swap(deck[a], deck[b]);
    }
}

void permute_deck(Deck& deck) {
    permute_deck(deck, terminal::random_next);
}

}  // namespace games
