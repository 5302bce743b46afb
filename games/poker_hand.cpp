// The classes of a five-card hand and the pay table of draw poker.
#include "games/poker_hand.h"

#include <cstdio>

#include "games/deck.h"

namespace games {

const PokerPay kPokerPayTable[kPokerClassCount] = {
    {"S. Royal", 100, "Suite Royal!  Vous Gagner $%ld!"},
    {"Carre", 50, "Carre! Vous Gagner $%ld!"},
    {"S. Couleur", 20, "Suite de Couleur!  Vous Gagner $%ld!"},
    {"Quinte", 10, "Quinte!  Vous Gagner $%ld!"},
    {"Foule", 8, "Foule!  Vous Gagner $%ld!"},
    {"Suite", 5, "Suite!  Vous Gagner $%ld!"},
    {"Brelan", 3, "Brelan!  Vous Gagner $%ld!"},
    {"2 Paires", 2, "Deux Paires!  Vous Gagner $%ld!"},
    {"Valet+", 1, "Valet ou Plus!  Vous Gagner $%ld!"},
    {"", 0, "Rien! Vous Perder!"},
};

namespace {

bool runs(const int r[5]) {
    bool consecutive = true;
    for (int i = 0; i < 4; ++i) consecutive = consecutive && r[i + 1] == r[i] + 1;
    // The ace also stands above the king: ace, ten, jack, queen, king.
    bool aceHigh = r[0] == 0 && r[1] == 9 && r[2] == 10 && r[3] == 11 && r[4] == 12;
    return consecutive || aceHigh;
}

}  // namespace

PokerClass classify_sorted_hand(const int r[5], const int s[5]) {
    bool oneSuit = s[0] == s[1] && s[1] == s[2] && s[2] == s[3] && s[3] == s[4];
    if (r[0] == 0 && r[1] == 9 && r[2] == 10 && r[3] == 11 && r[4] == 12 && oneSuit)
        return kRoyalFlush;
    if ((r[0] == r[1] && r[1] == r[2] && r[2] == r[3]) ||
        (r[1] == r[2] && r[2] == r[3] && r[3] == r[4]))
        return kFourOfAKind;
    if (runs(r) && oneSuit) return kStraightFlush;
    if (oneSuit) return kFlush;
    if ((r[0] == r[1] && r[1] == r[2] && r[3] == r[4]) ||
        (r[0] == r[1] && r[2] == r[3] && r[3] == r[4]))
        return kFullHouse;
    if (runs(r)) return kStraight;
    if ((r[0] == r[1] && r[1] == r[2]) || (r[1] == r[2] && r[2] == r[3]) ||
        (r[2] == r[3] && r[3] == r[4]))
        return kThreeOfAKind;
    if ((r[0] == r[1] && r[2] == r[3]) || (r[0] == r[1] && r[3] == r[4]) ||
        (r[1] == r[2] && r[3] == r[4]))
        return kTwoPairs;
    for (int i = 0; i < 4; ++i) {
        if (r[i] == r[i + 1] && (r[i] == 0 || r[i] >= 10)) return kJacksOrBetter;
    }
    return kNothing;
}

void sort_hand_in_deck(Deck& deck, const int16_t hand[5]) {
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        for (int i = 0; i < 4; ++i) {
            Card& left = deck[hand[i]];
            Card& right = deck[hand[i + 1]];
            if (right.rank < left.rank) {
                Card kept = left;
                left = right;
                right = kept;
                exchanged = true;
            }
        }
    }
}

PokerClass evaluate_hand(Deck& deck, const int16_t hand[5]) {
    sort_hand_in_deck(deck, hand);
    int ranks[5];
    int suits[5];
    for (int i = 0; i < 5; ++i) {
        ranks[i] = deck[hand[i]].rank;
        suits[i] = deck[hand[i]].suit;
    }
    return classify_sorted_hand(ranks, suits);
}

int32_t poker_payout(PokerClass pokerClass, int32_t bet) {
    return bet * kPokerPayTable[pokerClass].multiplier;
}

std::string poker_message(PokerClass pokerClass, int32_t payout) {
    char message[64];
    std::snprintf(message, sizeof message, kPokerPayTable[pokerClass].message, long(payout));
    return message;
}

void PokerRound::deal() {
    for (int i = 0; i < kPokerCards; ++i) {
        hand[i] = nextCard++;
        held[i] = true;
    }
}

bool PokerRound::turn(int i) {
    held[i] = !held[i];
    return held[i];
}

void PokerRound::draw() {
    for (int i = 0; i < kPokerCards; ++i) {
        if (held[i]) continue;
        hand[i] = nextCard++;
    }
}

}  // namespace games
