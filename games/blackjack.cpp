// Blackjack on the screen: the deal drawn, the player's actions asked, the dealer's cards
// turned one by one and the hand paid, by the rules of games/blackjack_rules.h.
#include "games/blackjack.h"

#include "data/player_record.h"
#include "games/card_draw.h"
#include "games/deck.h"
#include "games/game_table.h"
#include "games/games.h"
#include "terminal/output.h"

namespace games {

namespace {

// Runs one blackjack hand on the screen at a time and keeps the deck position between hands. A
// hand goes from shuffle check to deal, insurance question, player's actions, dealer's cards and
// settlement, with the round object deciding each outcome and the drawing code following it. An
// undecided outcome is what sends control on to the dealer. Money changes only at the settlement,
// so a hand cut short by a line event costs nothing.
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

const ui::MarkerPlace kMenuPlaces[] = {{7, 11}, {7, 12}};  // "Mise", "Sortie"
// The columns follow the text of row 17: "[ ] Carte " is 10 wide, so the next box is at 33, and "[
// ] Servie  " is 12 wide, which gives 45. The order must match the Action values, since the chosen
// index is compared with them.
const ui::MarkerPlace kActionPlaces[] = {{23, 17}, {33, 17}, {45, 17}};
enum Action : int16_t { kCarte = 0, kServie = 1, kDouble = 2 };

constexpr int kDealerRow = 7;
constexpr int kPlayerRow = 12;
constexpr int kFirstColumn = 23;
constexpr int kCardSpacing = 7;

void show_player_total(int16_t total) {
    show_total(7, "Joueur:  %2d", total);
}

void show_dealer_total(int16_t total) {
    show_total(62, "Donneur: %2d", total);
}

// Column of the card just added as the hand's `count`th card.
int card_column(int16_t count) {
    // The count is taken after the card was added, so it starts at 1: the first card lands in
    // column 23 and the fifth in 51.
    return kFirstColumn - kCardSpacing + kCardSpacing * count;
}

void blank_card_area() {
    // Five cards 7 columns apart and 5 wide span 33 columns. Row 11, between the two hands, holds
    // no card and is left alone.
    for (int row : {7, 8, 9, 10, 12, 13, 14, 15}) {
        terminal::goto_xy(kFirstColumn, row);
        terminal::put_string("                                 ");
    }
}

// The last card of `hand` face up in its place on `row`.
void draw_last_card(const GameSeat& seat, const BlackjackHand& hand, int row) {
    // Must run after the card has been added: both the card and its column come from the new
    // count.
    draw_card_face(seat, hand.cards[hand.count - 1], card_column(hand.count), row);
}

// The four cards of the deal: the player's face up, the hole card face down.
void draw_deal(const GameSeat& seat, const BlackjackRound& round) {
    draw_card_face(seat, round.player.cards[0], kFirstColumn, kPlayerRow);
    draw_card_back(seat, kFirstColumn, kDealerRow);
    draw_card_face(seat, round.player.cards[1], kFirstColumn + kCardSpacing, kPlayerRow);
    draw_card_face(seat, round.dealer.cards[1], kFirstColumn + kCardSpacing, kDealerRow);
    show_player_total(round.player.total);
    terminal::goto_xy(62, 16);
    // Dashes stand in for the dealer's total while the hole card is face down, since the total
    // would give that card away.
    terminal::put_string("Donneur: --");
}

// The player's actions until the outcome is decided or the player stands. False when a
// line event ended the hand.
bool play_player_actions(const GameSeat& seat, BlackjackRound& round, int32_t money,
                         int16_t* actionChoice) {
    const Deck& deck = seat.deck;
    const ui::ScreenStyle& screenStyle = seat.screenStyle;
    // A hand decided by the deal skips the loop, so a blackjack on either side asks for no action.
    while (round.outcome == kUndecided) {
        if (ui::run_choice_row(screenStyle, kActionPlaces, 3, actionChoice, ui::kConfirmChosen) ==
            ui::kMarkerEnded) {
            return false;
        }
        // Standing leaves the outcome undecided, which is how the caller knows the dealer must
        // play.
        if (*actionChoice == kServie) return true;
        if (*actionChoice == kDouble) {
            const char* refusal = round.double_refusal(money);
            if (refusal != nullptr) {
                ui::show_message(seat.player, refusal);
                // Nothing has changed in the round after a refusal, so the player simply chooses
                // again.
                continue;
            }
            round.double_down(deck);
            draw_last_card(seat, round.player, kPlayerRow);
            show_player_total(round.player.total);
            // Doubling buys exactly one card, so the player's turn ends here whatever the total.
            return true;
        }
        // A bust or a fifth card sets the outcome and ends the loop; any other card brings the
        // choice back.
        round.hit(deck);
        draw_last_card(seat, round.player, kPlayerRow);
        show_player_total(round.player.total);
    }
    return true;
}

// The hole card turned, then the dealer's cards one by one, the total shown after each.
void play_dealer(const GameSeat& seat, BlackjackRound& round) {
    const Deck& deck = seat.deck;
    // The hole card is turned before the first total is shown, because that total already includes
    // it.
    draw_card_face(seat, round.dealer.cards[0], kFirstColumn, kDealerRow);
    for (;;) {
        show_dealer_total(round.dealer.total);
        ui::pause_result(seat.player, 2);
        // A bust also stops here, since a total over 21 is past the dealer's standing total.
        if (!round.dealer_draws()) break;
        round.dealer_hit(deck);
        draw_last_card(seat, round.dealer, kDealerRow);
    }
}

}  // namespace

const GameScreen kBlackjackScreen = {kLines, int16_t(sizeof kLines / sizeof kLines[0]), 5};

bool play_blackjack_hand(const GameSeat& seat, BlackjackTable& table, int32_t bet) {
    const Deck& deck = seat.deck;
    const int32_t money = seat.player.money;  // unchanged until settled
    blank_card_area();
    // A new table starts at position 100, so the first hand shuffles. The local deck name refers
    // to the same cards and sees the new order.
    if (blackjack_needs_shuffle(table.nextCard)) {
        shuffle_deck(seat.deck);
        table.nextCard = 0;
    }
    BlackjackRound round;
    round.bet = bet;
    round.nextCard = table.nextCard;
    round.deal(deck);
    // Stored at once so that a line event during the insurance question still leaves the dealt
    // cards counted as used.
    table.nextCard = round.nextCard;
    draw_deal(seat, round);
    // The outcome may already be a dealer's blackjack at this point; the question is asked all the
    // same, and the answer decides what that blackjack costs.
    if (round.insurance_offered(deck, money)) {
        const ui::YesNo answer = ui::ask_yes_no("Assurance (O/[N]): ");
        if (answer == ui::YesNo::kEnded) return true;
        round.insured = answer == ui::YesNo::kYes;
    }
    bool played = play_player_actions(seat, round, money, &table.actionChoice);
    if (played && round.outcome == kUndecided) play_dealer(seat, round);
    // Saved again before the early return, because the player's and dealer's extra cards moved the
    // round's own counter.
    table.nextCard = round.nextCard;
    if (!played) return true;
    // The dealer's turn was skipped for this outcome, so the hole card that ended the hand is
    // turned here.
    if (round.outcome == kDealerBlackjack) {
        draw_card_face(seat, round.dealer.cards[0], kFirstColumn, kDealerRow);
        show_dealer_total(round.dealer.total);
    }
    Settlement s = round.settle();
    ui::show_message(seat.player, s.message);
    change_money(seat.player, s.change);
    return false;
}

PlayOutcome play_blackjack(const GameSeat& seat) {
    // The table lives as long as this call, so the deck position and last chosen action carry over
    // from hand to hand and start afresh on the next entry.
    BlackjackTable table;
    return run_card_table(seat, kBlackjackScreen, kMenuPlaces, 5,
                          [&](int32_t bet) { return play_blackjack_hand(seat, table, bet); });
}

}  // namespace games
