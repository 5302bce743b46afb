// Blackjack's hands, choices, dealer's draw and settlement.
#include "games/blackjack_rules.h"

namespace games {

namespace {

// Keeps blackjack totals, decides when a hand is over and works out the money change. Cards enter
// through the hand's add, which lowers aces as needed, and the round then compares the new total
// with 21 to set its outcome. Settlement reads that outcome first and compares totals only when no
// earlier event decided the hand.
constexpr int16_t kBlackjack = 21;
constexpr int16_t kDealerStands = 17;
// A hand uses at most ten cards: a deck with more than 35 gone is shuffled first.
constexpr int16_t kShuffleAfter = 35;

}  // namespace

int16_t blackjack_value(int rank) {
    if (rank == kAce) return 11;
    if (rank >= kTen) return 10;
    return int16_t(rank + 1);
}

void BlackjackHand::add(int16_t position, const Deck& deck) {
    // The index is not checked; callers keep to five cards because a fifth card ends the player's
    // turn and stops the dealer.
    cards[count++] = position;
    int rank = deck[position].rank;
    total = int16_t(total + blackjack_value(rank));
    if (rank == kAce) ++softAces;
    // Two aces make 22, drop to 12 and leave one soft ace; a 9 then gives 21, and a further 5
    // gives 26, which drops to 16 with no soft ace left.
    while (total > kBlackjack && softAces > 0) {
        total = int16_t(total - 10);
        --softAces;
    }
}

bool blackjack_needs_shuffle(int16_t nextCard) {
    // At exactly 35 the hand is still dealt: positions 35 to 51 leave 17 cards, enough for the ten
    // it may use.
    return nextCard > kShuffleAfter;
}

Settlement settle_blackjack(int16_t outcome, int16_t playerTotal, int16_t dealerTotal, bool insured,
                            int32_t bet) {
    Settlement s{};
    switch (outcome) {
        case kPlayerBlackjack:
            // Integer division drops the half: a bet of 5 wins 7. Both blackjack cases return
            // directly and so skip the insurance deduction at the end.
            return {bet * 3 / 2, "Blackjack, Vous Gagner!"};
        case kDealerBlackjack:
            // Insurance pays exactly what the dealer's blackjack takes.
            return {insured ? 0 : -bet, "Le Donneur a un blackjack, Vous Perder!"};
        case kPlayerBust:
            s = {-bet, "Vous avez depasser, Vous Perder!"};
            break;
        case kFiveCardCharlie:
            s = {bet, "Cinq Carte Charlie, Vous Gagner!"};
            break;
        case kDealerBust:
            s = {bet, "Le Donneur a depasser, Vous Gagner!"};
            break;
        default:
            if (dealerTotal > playerTotal)
                s = {-bet, "Le Donneur Gagne!"};
            else if (dealerTotal == playerTotal)
                s = {0, "Egaliter!"};
            else
                s = {bet, "Vous Gagner!"};
            break;
    }
    // Reached only when the dealer had no blackjack, so the insurance stake is lost: with a bet of
    // 100, an insured win nets 50 and a tie costs 50.
    if (insured) s.change -= bet / 2;
    return s;
}

void BlackjackRound::deal(const Deck& deck) {
    player.add(nextCard++, deck);
    dealer.add(nextCard++, deck);  // the hole card
    player.add(nextCard++, deck);
    dealer.add(nextCard++, deck);  // the up card
    if (player.total == kBlackjack) {
        outcome = kPlayerBlackjack;
    } else if (dealer.total == kBlackjack) {
        outcome = kDealerBlackjack;
    }
}

bool BlackjackRound::insurance_offered(const Deck& deck, int32_t money) const {
    // The money must cover losing both the bet and the insurance: a bet of 101 needs 151, which is
    // 101 plus 50.
    return deck[dealer.cards[1]].rank == kAce && player.total != kBlackjack && bet * 3 / 2 <= money;
}

void BlackjackRound::hit(const Deck& deck) {
    player.add(nextCard++, deck);
    // The total is tested before the count, so a fifth card that goes over 21 loses instead of
    // winning.
    if (player.total > kBlackjack) {
        outcome = kPlayerBust;
    } else if (player.count == kBlackjackMaxCards) {
        outcome = kFiveCardCharlie;
    }
}

const char* BlackjackRound::double_refusal(int32_t money) const {
    if ((player.total != 10 && player.total != 11) || player.count != 2)
        return "Desolee, vous doubler avant de prendre une carte sur 10 ou 11.\a";
    // The bet has not been taken from the money yet, so the whole doubled amount is compared.
    if (2 * bet > money) return "Desolee, vous n'avez pas assez d'argents.\a";
    return nullptr;
}

void BlackjackRound::double_down(const Deck& deck) {
    // Nothing is checked here; double_refusal must have returned null first.
    bet *= 2;
    player.add(nextCard++, deck);
    if (player.total > kBlackjack) outcome = kPlayerBust;
}

bool BlackjackRound::dealer_draws() const {
    // A dealer with five cards stops even below 17, which also keeps the hand inside its array.
    return dealer.count < kBlackjackMaxCards && dealer.total < kDealerStands;
}

void BlackjackRound::dealer_hit(const Deck& deck) {
    dealer.add(nextCard++, deck);
    if (dealer.total > kBlackjack) outcome = kDealerBust;
}

Settlement BlackjackRound::settle() const {
    return settle_blackjack(outcome, player.total, dealer.total, insured, bet);
}

}  // namespace games
