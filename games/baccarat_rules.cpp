// Baccarat's counting, third cards and settlement.
#include "games/baccarat_rules.h"

namespace games {

// Counts baccarat hands modulo ten and turns the two totals into a money change and a message.
// Each card dealt takes the next deck position from the round's shared counter and updates its
// hand's total, which is what the settlement reads. The calls run in order: the deal, the player's
// optional card, the dealer's turn, the settlement.
int16_t baccarat_card_value(int rank) {
    return rank <= 8 ? static_cast<int16_t>(rank + 1) : 0;
}

int16_t baccarat_add_card(int total, int rank) {
    int sum = total + baccarat_card_value(rank);
    // One subtraction is enough: a total and a card value of at most 9 each make 18 or less, so 7
    // and 8 give 15, which counts 5.
    if (sum >= 10) sum -= 10;
    return static_cast<int16_t>(sum);
}

bool baccarat_dealer_draws(int dealerTotal) {
    return dealerTotal <= 5;
}

BaccaratOutcome baccarat_outcome(int playerTotal, int dealerTotal) {
    if (playerTotal > dealerTotal) return kBaccaratPlayerWins;
    if (playerTotal == dealerTotal) return kBaccaratTie;
    return kBaccaratDealerWins;
}

Settlement settle_baccarat(int playerTotal, int dealerTotal, int32_t bet) {
    switch (baccarat_outcome(playerTotal, dealerTotal)) {
        case kBaccaratPlayerWins:
            return {bet, "Vous gagner!"};
        case kBaccaratTie:
            return {-bet, "Egalite! Le Donneur gagne!"};
        default:
            return {-bet, "Le Donneur gagne!"};
    }
}

void BaccaratHand::add(int16_t position, const Deck& deck) {
    // The index is not checked: with three places, a hand can take only one card after the deal.
    cards[count++] = position;
    total = baccarat_add_card(total, deck[position].rank);
}

void BaccaratRound::deal(const Deck& deck) {
    player.add(nextCard++, deck);
    dealer.add(nextCard++, deck);
    player.add(nextCard++, deck);
    dealer.add(nextCard++, deck);
}

void BaccaratRound::player_draws(const Deck& deck) {
    player.add(nextCard++, deck);
}

bool BaccaratRound::dealer_plays(const Deck& deck) {
    if (!baccarat_dealer_draws(dealer.total)) return false;
    dealer.add(nextCard++, deck);
    return true;
}

Settlement BaccaratRound::settle(int32_t bet) const {
    return settle_baccarat(player.total, dealer.total, bet);
}

}  // namespace games
