// The shuffle on plain values: the permutation as a function of the draws it is given.
#include <gtest/gtest.h>

#include <cstdint>

#include "games/deck.h"

using namespace games;

namespace {

// `deck` put in its starting order, then shuffled with the draws of `source`.
void shuffle_from_start(Deck& deck, const RandomSource& source) {
    reset_deck(deck);
    permute_deck(deck, source);
}

bool in_starting_order(const Deck& deck) {
    Deck sorted;
    reset_deck(sorted);
    for (int i = 0; i < kDeckSize; ++i) {
        if (deck[i].suit != sorted[i].suit || deck[i].rank != sorted[i].rank) return false;
    }
    return true;
}

TEST(DeckShuffle, FiveThousandExchangesOfTwoDrawnPositions) {
    // Each exchange takes two positions: 0 and 1 every time, 5000 times over, leaves the
    // deck as it was; a draw whose low 6 bits are 52 to 63 is thrown away first.
    int draws = 0;
    int thrown = 0;
    RandomSource source = [&] {
        ++draws;
        if (draws % 3 == 0) {
            ++thrown;
            return 52 + draws % 12 + 64 * (draws % 5);  // low 6 bits 52 to 63
        }
        return (draws % 3 == 1 ? 0 : 1) + 64 * (draws % 7);  // only the low 6 bits count
    };
    Deck deck;
    shuffle_from_start(deck, source);
    EXPECT_TRUE(in_starting_order(deck));
    EXPECT_EQ(draws - thrown, 2 * 5000);
}

TEST(DeckShuffle, AnExchangeOfAPositionWithItselfChangesNothing) {
    int draws = 0;
    RandomSource source = [&] { return draws++ < 2 ? 51 : 7; };  // (51, 51), then (7, 7)...
    Deck deck;
    shuffle_from_start(deck, source);
    EXPECT_TRUE(in_starting_order(deck));
}

TEST(DeckShuffle, AnOddNumberOfExchangesOfTwoCards) {
    // The first exchange (0, 51), then 4999 exchanges of 5 with itself.
    int draws = 0;
    RandomSource source = [&] {
        ++draws;
        if (draws == 1) return 0;
        if (draws == 2) return 51;
        return 5;
    };
    Deck deck;
    shuffle_from_start(deck, source);
    EXPECT_EQ(deck[0].suit, kSpades);
    EXPECT_EQ(deck[0].rank, kKing);
    EXPECT_EQ(deck[51].suit, kHearts);
    EXPECT_EQ(deck[51].rank, kAce);
    EXPECT_EQ(draws, 10000);
}

TEST(DeckShuffle, TheProgramsGeneratorAsASource) {
    // The classic generator written out here gives the shuffle of the program's own.
    uint32_t s = 1;
    RandomSource lcg = [&] {
        s = s * 214013u + 2531011u;
        return int((s >> 16) & 32767u);
    };
    Deck fromSource;
    shuffle_from_start(fromSource, lcg);
    // From state 1 the first shuffle puts the king of diamonds on top (see the High/Low
    // and Blackjack games played from state 1).
    EXPECT_EQ(fromSource[0].suit, kDiamonds);
    EXPECT_EQ(fromSource[0].rank, kKing);
}

}  // namespace
