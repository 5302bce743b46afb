// Draw poker: the classes of a five-card hand and the pay table.
#pragma once

#include <cstdint>

#include "games/deck.h"

// In the order the hand is tested, the best first.
enum PokerClass : int16_t {
    kRoyalFlush,
    kFourOfAKind,
    kStraightFlush,
    kFlush,
    kFullHouse,
    kStraight,
    kThreeOfAKind,
    kTwoPairs,
    kJacksOrBetter,
    kNothing,
};
constexpr int kPokerClassCount = 10;

struct PokerPay {
    const char* label;    // on the pay table of the screen; empty for nothing
    int32_t multiplier;   // gross payout per dollar of stake
    const char* message;  // its %ld is the payout; nothing has none
};
extern const PokerPay kPokerPayTable[kPokerClassCount];

// Class of a hand given by its ranks sorted in ascending order (ace lowest, rank 0) and
// the suits of the same cards.
PokerClass classify_sorted_hand(const int ranks[5], const int suits[5]);

// Sorts the cards at the five deck positions of the hand by rank, ascending, exchanging
// the cards' contents in the deck (a bubble sort over the four neighbouring pairs).
void sort_hand_in_deck(Deck& deck, const int16_t hand[5]);
// Sorts the hand in the deck, then classifies it.
PokerClass evaluate_hand(Deck& deck, const int16_t hand[5]);
