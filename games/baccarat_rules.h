// Baccarat on plain values: the counting of the hands, the player's third card, the
// dealer's third card on 5 or less, and the settlement with ties to the dealer. The screen
// (games/baccarat.h) asks, draws and pays.
#pragma once

#include <cstdint>

#include "games/deck.h"
#include "games/settlement.h"

namespace games {

// Value of a card of the given rank (0 ace ... 12 king): ace 1, two to nine their face
// value, ten and the pictures 0.
int16_t baccarat_card_value(int rank);
// The total after adding a card of the given rank, kept within 0 to 9.
int16_t baccarat_add_card(int total, int rank);
// The dealer takes a third card on 5 or less.
bool baccarat_dealer_draws(int dealerTotal);

enum BaccaratOutcome : int16_t { kBaccaratPlayerWins, kBaccaratTie, kBaccaratDealerWins };
// Ties go to the dealer (the outcome only tells which message to show).
BaccaratOutcome baccarat_outcome(int playerTotal, int dealerTotal);
// The result of `bet`: even money to the player on a higher total, lost otherwise.
Settlement settle_baccarat(int playerTotal, int dealerTotal, int32_t bet);

struct BaccaratHand {
    int16_t cards[3] = {};  // deck positions in the order dealt
    int16_t count = 0;
    int16_t total = 0;  // 0 to 9
    void add(int16_t position, const Deck& deck);
};

// One hand of a freshly shuffled deck, dealt from position 0 on.
struct BaccaratRound {
    int16_t nextCard = 0;
    BaccaratHand player;
    BaccaratHand dealer;

    // Player, dealer, player, dealer: positions 0 to 3.
    void deal(const Deck& deck);
    // "Carte": the player's third card, on any total.
    void player_draws(const Deck& deck);
    // The dealer's third card when its two cards make 5 or less; true when it drew.
    bool dealer_plays(const Deck& deck);
    Settlement settle(int32_t bet) const;
};

}  // namespace games
