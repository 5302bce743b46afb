// Blackjack.
#include "games/blackjack.h"

#include "data/data_state.h"
#include "data/player_record.h"
#include "games/card_draw.h"
#include "games/deck.h"
#include "games/game_table.h"
#include "games/games.h"
#include "games/games_state.h"
#include "terminal/output.h"

namespace {

const ScreenLine kLines[] = {
    {26, 5, kTitleLine, "\033[1mD U R O Z A D   A R U R E R"},
    {26, 6, kTitleRule, "==========================="},
    {3, 7, kFrameTop,
     "+----------------+  \033[0m%%%%%  %%%%%  %%%%%  %%%%%  %%%%%  \033[1m+----------------+"},
    {3, 8, kFrameMiddle,
     "|                |  \033[0m%%%%%  %%%%%  %%%%%  %%%%%  %%%%%  \033[1m|                |"},
    {3, 9, kFrameMiddle,
     "|   BLACKJACK    |  \033[0m%%%%%  %%%%%  %%%%%  %%%%%  %%%%%  \033[1m|   BLACKJACK    |"},
    {3, 10, kFrameMiddle,
     "|   ---------    |  \033[0m%%%%%  %%%%%  %%%%%  %%%%%  %%%%%  \033[1m|   ---------    |"},
    {3, 11, kFrameMiddle,
     "|\033[0m   [ ] Mise     \033[1m|                                     |                |"},
    {3, 12, kFrameMiddle,
     "|\033[0m   [ ] Sortie   \033[1m|  \033[0m%%%%%  %%%%%  %%%%%  %%%%%  %%%%%  "
     "\033[1m|\033[0m   Le Donneur   \033[1m|"},
    {3, 13, kFrameMiddle,
     "|                |  \033[0m%%%%%  %%%%%  %%%%%  %%%%%  %%%%%  "
     "\033[1m|\033[0m  jette sur 16  \033[1m|"},
    {3, 14, kFrameMiddle,
     "|                |  \033[0m%%%%%  %%%%%  %%%%%  %%%%%  %%%%%  \033[1m|                |"},
    {3, 15, kFrameBottom,
     "+----------------+  \033[0m%%%%%  %%%%%  %%%%%  %%%%%  %%%%%  \033[1m+----------------+"},
    {23, 17, kTextLine, "\033[0m[ ] Carte [ ] Servie  [ ] Double"},
};

const MarkerPlace kMenuPlaces[] = {{7, 11}, {7, 12}};  // "Mise", "Sortie"
const MarkerPlace kActionPlaces[] = {{23, 17}, {33, 17}, {45, 17}};
enum Action : int16_t { kCarte = 0, kServie = 1, kDouble = 2 };

constexpr int kDealerRow = 7;
constexpr int kPlayerRow = 12;
constexpr int kFirstColumn = 23;
constexpr int kCardSpacing = 7;
// A hand uses at most ten cards: a deck with more than 35 gone is shuffled first.
constexpr int kShuffleAfter = 35;

void show_player_total(int16_t total) {
    show_total(7, "Joueur:  %2d", total);
}

void show_dealer_total(int16_t total) {
    show_total(62, "Donneur: %2d", total);
}

// Column of the card just added as the hand's `count`th card.
int card_column(int16_t count) {
    return kFirstColumn - kCardSpacing + kCardSpacing * count;
}

}  // namespace

const GameScreen kBlackjackScreen = {
    .lines = kLines,
    .lineCount = int16_t(sizeof kLines / sizeof kLines[0]),
    .name = "BLACKJACK",
    .colours = {.frame = "\033[1;34m",
                .label = "\033[0;37m",
                .title = "\033[1;37m",
                .titleRule = "\033[1;34m",
                .name = "\033[1;37m"},
    .headerColour = 1,
    .ruleColour = 9,
    .ruleColourMode3 = 9,
    .limitText = "Mise Limite de : $5000",
    .limitColumn = 57,
};

int16_t blackjack_value(int rank) {
    if (rank == kAce) return 11;
    if (rank >= kTen) return 10;
    return int16_t(rank + 1);
}

void BlackjackHand::add(int16_t position) {
    auto& deck = table_state().deck;
    cards[count++] = position;
    int rank = deck[position].rank;
    total = int16_t(total + blackjack_value(rank));
    if (rank == kAce) ++softAces;
    while (total > 21 && softAces > 0) {
        total = int16_t(total - 10);
        --softAces;
    }
}

Settlement settle_blackjack(int16_t outcome, int16_t playerTotal, int16_t dealerTotal, bool insured,
                            int32_t bet) {
    Settlement s{};
    switch (outcome) {
        case kPlayerBlackjack:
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
    if (insured) s.change -= bet / 2;
    return s;
}

int16_t play_blackjack_hand(BlackjackTable& table, int32_t bet) {
    auto& deck = table_state().deck;
    PlayerRecord& currentPlayer = visit_records().currentPlayer;
    for (int row : {7, 8, 9, 10, 12, 13, 14, 15}) {
        goto_xy(kFirstColumn, row);
        put_string("                                 ");
    }
    if (table.nextCard > kShuffleAfter) {
        shuffle_deck();
        table.nextCard = 0;
    }
    BlackjackHand player;
    BlackjackHand dealer;
    int16_t outcome = kUndecided;
    bool insured = false;
    auto deal = [&](BlackjackHand& hand) { hand.add(table.nextCard++); };

    deal(player);
    draw_card_face(player.cards[0], kFirstColumn, kPlayerRow);
    deal(dealer);  // the hole card
    draw_card_back(kFirstColumn, kDealerRow);
    deal(player);
    draw_card_face(player.cards[1], kFirstColumn + kCardSpacing, kPlayerRow);
    deal(dealer);  // the up card
    draw_card_face(dealer.cards[1], kFirstColumn + kCardSpacing, kDealerRow);
    show_player_total(player.total);
    goto_xy(62, 16);
    put_string("Donneur: --");

    if (deck[dealer.cards[1]].rank == kAce && player.total != 21 &&
        bet * 3 / 2 <= currentPlayer.money) {
        int16_t answer = ask_yes_no("Assurance (O/[N]): ");
        if (answer == kGameEnded) return kGameEnded;
        insured = answer == 1;
    }

    if (player.total == 21) {
        outcome = kPlayerBlackjack;
    } else if (dealer.total == 21) {
        outcome = kDealerBlackjack;
    }

    auto hit = [&] {
        deal(player);
        draw_card_face(player.cards[player.count - 1], card_column(player.count), kPlayerRow);
        show_player_total(player.total);
    };
    while (outcome == kUndecided) {
        if (run_choice_row(kActionPlaces, 3, &table.actionChoice, kConfirmChosen) == kMarkerEnded) {
            return kGameEnded;
        }
        if (table.actionChoice == kServie) break;
        if (table.actionChoice == kDouble) {
            if ((player.total != 10 && player.total != 11) || player.count != 2) {
                show_message("Desolee, vous doubler avant de prendre une carte sur 10 ou 11.\a");
                continue;
            }
            if (2 * bet > currentPlayer.money) {
                show_message("Desolee, vous n'avez pas assez d'argents.\a");
                continue;
            }
            bet *= 2;
            hit();
            if (player.total > 21) outcome = kPlayerBust;
            break;
        }
        hit();
        if (player.total > 21) {
            outcome = kPlayerBust;
        } else if (player.count == 5) {
            outcome = kFiveCardCharlie;
        }
    }

    if (outcome == kUndecided) {
        draw_card_face(dealer.cards[0], kFirstColumn, kDealerRow);
        for (;;) {
            show_dealer_total(dealer.total);
            pause_result(2);
            if (dealer.count == 5 || dealer.total >= 17) break;  // a soft 17 stands
            deal(dealer);
            draw_card_face(dealer.cards[dealer.count - 1], card_column(dealer.count), kDealerRow);
            if (dealer.total > 21) outcome = kDealerBust;
        }
    }
    if (outcome == kDealerBlackjack) {
        draw_card_face(dealer.cards[0], kFirstColumn, kDealerRow);
        show_dealer_total(dealer.total);
    }
    Settlement s = settle_blackjack(outcome, player.total, dealer.total, insured, bet);
    show_message(s.message);
    change_money(s.change);
    return 0;
}

int16_t play_blackjack() {
    BlackjackTable table;
    return run_card_table(kBlackjackScreen, kMenuPlaces, 5, [&](int32_t bet) {
        return play_blackjack_hand(table, bet) != 0 ? int16_t(kGameEnded) : int16_t(0);
    });
}
