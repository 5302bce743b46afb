// Draw poker on plain values: the deal and the draw, the classes of a five-card hand and
// the pay table. The screen (games/draw_poker.cpp) lets the player turn the cards and pays.
#pragma once

#include <cstdint>
#include <string>

#include "games/deck.h"

namespace games {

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

// The gross payout of a final hand of class `pokerClass` for a stake of `bet` (already
// taken): the bet times the class's multiplier, 0 for nothing.
int32_t poker_payout(PokerClass pokerClass, int32_t bet);
// The message of that result, the payout written into it.
std::string poker_message(PokerClass pokerClass, int32_t payout);

constexpr int kPokerCards = 5;

// One hand of a freshly shuffled deck: five cards dealt from position 0, those the player
// throws replaced from position 5 on, left to right.
struct PokerRound {
    int16_t hand[kPokerCards] = {};  // deck positions, left to right
    bool held[kPokerCards] = {};     // cleared while a card is turned to be thrown
    int16_t nextCard = 0;

    // Five cards dealt, all held.
    void deal();
    // Enter on card `i`: a held card is turned face down to be thrown, a thrown one held
    // again. Returns whether it is held now.
    bool turn(int i);
    // Each thrown card (held clear) replaced by the next of the deck, left to right.
    void draw();
};

}  // namespace games
