// Baccarat: the counting of the hands, apart from the table on the screen.
#pragma once

#include <cstdint>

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
