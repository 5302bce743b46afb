// Blackjack: one player against the dealer, one deck dealt hand after hand.
#pragma once

#include <cstdint>

#include "games/game_common.h"
#include "games/game_screens.h"

extern const GameScreen kBlackjackScreen;

// Value of a card: ace 11 (it may drop to 1), two to nine face value, the tens 10.
int16_t blackjack_value(int rank);

struct BlackjackHand {
    int16_t cards[5] = {};  // deck positions in the order dealt
    int16_t count = 0;
    int16_t total = 0;
    int16_t softAces = 0;  // aces still counted as 11
    // Adds the card at deck position `position`; over 21 a soft ace counts 1.
    void add(int16_t position);
};

enum BlackjackOutcome : int16_t {
    kUndecided = 0,
    kPlayerBlackjack = 1,
    kDealerBlackjack = 2,
    kPlayerBust = 3,
    kFiveCardCharlie = 4,
    kDealerBust = 5,
};

// The settlement of a hand; `bet` is the bet at the end of the hand (doubled or not).
Settlement settle_blackjack(int16_t outcome, int16_t playerTotal, int16_t dealerTotal, bool insured,
                            int32_t bet);

// What lasts from hand to hand while the game runs.
struct BlackjackTable {
    int16_t nextCard = 100;    // deck position of the next card; over 35 shuffles first
    int16_t actionChoice = 0;  // 0 "Carte", 1 "Servie", 2 "Double"
};

// One hand on an accepted bet, from the blanking of the card area to the settlement.
// kGameEnded when a line event ended it unsettled, else 0.
int16_t play_blackjack_hand(BlackjackTable& table, int32_t bet);
