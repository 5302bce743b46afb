// Blackjack on plain values: the hands and their totals, the choices the rules allow, the
// dealer's draw and the settlement. The screen (games/blackjack.h) asks, draws and pays.
#pragma once

#include <cstdint>

#include "games/deck.h"
#include "games/settlement.h"

namespace games {

// Value of a card: ace 11 (it may drop to 1), two to nine face value, the tens 10.
int16_t blackjack_value(int rank);

constexpr int16_t kBlackjackMaxCards = 5;

struct BlackjackHand {
    int16_t cards[kBlackjackMaxCards] = {};  // deck positions in the order dealt
    int16_t count = 0;
    int16_t total = 0;
    int16_t softAces = 0;  // aces still counted as 11
    // Adds the card at deck position `position` of `deck`; over 21 a soft ace counts 1.
    void add(int16_t position, const Deck& deck);
};

enum BlackjackOutcome : int16_t {
    kUndecided = 0,
    kPlayerBlackjack = 1,
    kDealerBlackjack = 2,
    kPlayerBust = 3,
    kFiveCardCharlie = 4,
    kDealerBust = 5,
};

// A hand takes at most ten cards: a deck with more than 35 gone is shuffled before the
// next hand is dealt.
bool blackjack_needs_shuffle(int16_t nextCard);

// The settlement of a hand; `bet` is the bet at the end of the hand (doubled or not).
Settlement settle_blackjack(int16_t outcome, int16_t playerTotal, int16_t dealerTotal, bool insured,
                            int32_t bet);

// One hand from the deal to the settlement, dealt from deck positions `nextCard` on.
struct BlackjackRound {
    int32_t bet = 0;  // doubled by double_down
    int16_t nextCard = 0;
    BlackjackHand player;
    BlackjackHand dealer;  // cards[0] is the hole card, cards[1] the up card
    bool insured = false;
    int16_t outcome = kUndecided;

    // Player, dealer (the hole card), player, dealer (the up card); then the naturals: the
    // player's 21 wins even against the dealer's, otherwise the dealer's 21 wins.
    void deal(const Deck& deck);
    // Insurance is offered when the up card is an ace, the player has not 21, and 3/2 of
    // the bet (truncated) is within `money`.
    bool insurance_offered(const Deck& deck, int32_t money) const;
    // A card to the player ("Carte"): over 21 loses, a fifth card wins at once.
    void hit(const Deck& deck);
    // Why "Double" is refused with `money`, or null when it is allowed: only on a total of
    // 10 or 11 with two cards, and with twice the bet within the money.
    const char* double_refusal(int32_t money) const;
    // "Double": the bet doubles and one card goes to the player; over 21 loses.
    void double_down(const Deck& deck);
    // The dealer draws while holding fewer than five cards and less than 17: a soft 17
    // stands.
    bool dealer_draws() const;
    // A card to the dealer; over 21 the player wins.
    void dealer_hit(const Deck& deck);
    Settlement settle() const;
};

}  // namespace games
