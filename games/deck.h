// The 52-card deck shared by the card games and its permutation, on plain values.
#pragma once

#include <cstdint>

#include "games/random_source.h"

namespace games {

struct Card {
    int8_t suit;  // 0 hearts, 1 diamonds, 2 clubs, 3 spades
    int8_t rank;  // 0 ace, 1-8 two to nine, 9 ten, 10 jack, 11 queen, 12 king
};

enum Suit : int8_t { kHearts = 0, kDiamonds = 1, kClubs = 2, kSpades = 3 };
enum Rank : int8_t { kAce = 0, kTen = 9, kJack = 10, kQueen = 11, kKing = 12 };

constexpr int kDeckSize = 52;

// The games deal from position 0 upward with their own next-position counter.
using Deck = Card[kDeckSize];

// Sorted order: position 13 x suit + rank (hearts ace to king, diamonds, clubs, spades).
void reset_deck(Deck& deck);
// The permutation of shuffle_deck without the message: 5000 exchanges of two positions,
// each drawn from `draw` until its low 6 bits are 51 or less.
void permute_deck(Deck& deck, const RandomSource& draw);
// The same with the draws of the program's generator.
void permute_deck(Deck& deck);

}  // namespace games
