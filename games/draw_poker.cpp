// Draw poker: five cards, one draw, paid by the table on the screen.
#include "data/player_record.h"
#include "games/card_draw.h"
#include "games/deck.h"
#include "games/game_common.h"
#include "games/game_screens.h"
#include "games/game_table.h"
#include "games/games.h"
#include "games/poker_hand.h"
#include "terminal/output.h"
#include "ui/screen_style.h"

namespace games {

namespace {

// Plays draw poker: the stake is taken, five cards are dealt from a newly shuffled deck, the
// player marks cards to throw, and the final hand is paid by its class. The round object keeps the
// deck positions and the held flags, while the code here moves the marker and redraws the cards
// that change. Choosing must finish before the replacement, and the replacement before the hand is
// evaluated. A line event during the choice still goes through the replacement but skips the
// payment.
const ScreenLine kPokerLines[] = {
    {26, 5, kTitleLine, "\033[1mD U R O Z A D   A R U R E R"},
    {26, 6, kTitleRule, "==========================="},
    {3, 7, kFrameTop, "+----------------+                                     +----------------+"},
    {3, 8, kFrameMiddle,
     "|                |                                     |\033[0m Valet+       1 \033[1m|"},
    {3, 9, kFrameMiddle,
     "|                |  \033[0m%%%%%  %%%%%  %%%%%  %%%%%  %%%%%  \033[1m|\033[0m 2 Paires     2 "
     "\033[1m|"},
    {3, 10, kFrameMiddle,
     "|     POKER      |  \033[0m%%%%%  %%%%%  %%%%%  %%%%%  %%%%%  \033[1m|\033[0m Brelan       3 "
     "\033[1m|"},
    {3, 11, kFrameMiddle,
     "|   ---------    |  \033[0m%%%%%  %%%%%  %%%%%  %%%%%  %%%%%  \033[1m|\033[0m Suite        5 "
     "\033[1m|"},
    {3, 12, kFrameMiddle,
     "|\033[0m   [ ] Mise     \033[1m|  \033[0m%%%%%  %%%%%  %%%%%  %%%%%  %%%%%  "
     "\033[1m|\033[0m Foule        8 \033[1m|"},
    {3, 13, kFrameMiddle,
     "|\033[0m   [ ] Sortie   \033[1m|  \033[0m [ ]    [ ]    [ ]    [ ]    [ ]   "
     "\033[1m|\033[0m Quinte      10 \033[1m|"},
    {3, 14, kFrameMiddle,
     "|                |                                     |\033[0m S. Couleur  20 \033[1m|"},
    {3, 15, kFrameMiddle,
     "|                |  \033[0m              Rejet                "
     "\033[1m|\033[0m Carre       50 \033[1m|"},
    {3, 16, kFrameMiddle,
     "|                |  \033[0m               [ ]                 "
     "\033[1m|\033[0m S. Royal   100 \033[1m|"},
    {3, 17, kFrameBottom,
     "+----------------+                                     +----------------+\033[0m"},
};

const GameScreen kPokerScreen = {kPokerLines, int16_t(sizeof kPokerLines / sizeof kPokerLines[0]),
                                 3};

const ui::MarkerPlace kMenuPlaces[2] = {{7, 12}, {7, 13}};  // "Mise", "Sortie"
constexpr int kCardRow = 9;
constexpr int kCardMarkerRow = 13;
// This and the row match the single box under "Rejet" in the screen text, which starts 15 columns
// after the first card.
constexpr int kRejectColumn = 38;
constexpr int kRejectRow = 16;

int card_column(int i) {
    // Counts from 0: the first card is in column 23 and the fifth in 51, above the boxes drawn in
    // the screen text.
    return 23 + 7 * i;
}

// The player turns the cards to throw face down and confirms on "Rejet". False when a
// line event ended the choosing.
bool choose_cards(const GameSeat& seat, PokerRound& round) {
    const ui::ScreenStyle& screenStyle = seat.screenStyle;
    int cursor = 0;
    bool onReject = false;
    // Reads the cursor and the reject flag as they are at the call, so the old marker must be
    // erased before either one changes. The added column centres the three-column box under a
    // five-column card.
    auto marker_place = [&](const char* marker) {
        if (onReject) {
            ui::put_at(kRejectColumn, kRejectRow, marker);
        } else {
            ui::put_at(card_column(cursor) + 1, kCardMarkerRow, marker);
        }
    };
    for (;;) {
        marker_place(screenStyle.markerSelected);
        int key = ui::read_game_key();
        // A negative key means the line ended; the cards turned so far keep their state for the
        // caller.
        if (key < 0) return false;
        if (key == 13 || key == ' ') {
            // Confirming is accepted with no card turned, which keeps the whole hand.
            if (onReject) {
                ui::put_at(kRejectColumn, kRejectRow, screenStyle.markerEmpty);
                return true;
            }
            // True means the card is held again, so its face is drawn; otherwise its back shows
            // that it will be thrown.
            if (round.turn(cursor)) {
                draw_card_face(seat, round.hand[cursor], card_column(cursor), kCardRow);
            } else {
                draw_card_back(seat, card_column(cursor), kCardRow);
            }
        } else if (!onReject && (key == '4' || key == '6')) {
            int to = key == '4' ? cursor - 1 : cursor + 1;
            // The marker stops at both ends: '6' on the fifth card gives 5 and is ignored, with no
            // wrap to the first.
            if (to >= 0 && to <= 4) {
                marker_place(screenStyle.markerEmpty);
                cursor = to;
            }
        } else if (!onReject && key == '2') {
            marker_place(screenStyle.markerEmpty);
            // The cursor keeps its value while the marker is on "Rejet", so '8' returns to the
            // same card.
            onReject = true;
        } else if (onReject && key == '8') {
            marker_place(screenStyle.markerEmpty);
            onReject = false;
        }
    }
}

// One hand for an accepted bet, whose stake is taken at once; true when a line event ended
// the choosing (the stake stays taken), false when it was settled.
bool play_hand(const GameSeat& seat, int32_t bet) {
    const ui::ScreenStyle& screenStyle = seat.screenStyle;
    // Taken before any card is shown, so leaving in the middle of the hand does not bring the
    // stake back.
    seat.player.money -= bet;
    terminal::put_string(screenStyle.fgColour[7]);
    show_money_line(seat.player);
    // Rows 9 to 12 are the four card rows; the boxes on row 13 stay on the screen.
    for (int row = 9; row <= 12; ++row) ui::put_at(23, row, "                                 ");
    // Every hand gets its own shuffle, so no deck position has to be carried from one hand to the
    // next.
    shuffle_deck(seat.deck);
    PokerRound round;
    round.deal();
    for (int i = 0; i < kPokerCards; ++i)
        draw_card_face(seat, round.hand[i], card_column(i), kCardRow);

    bool chosen = choose_cards(seat, round);
    // The thrown cards are replaced even when the line went: the hand on the screen is
    // the one the player had.
    round.draw();
    for (int i = 0; i < kPokerCards; ++i) {
        // The held flags are read after the replacement, so draw() must leave them as the player
        // set them. Held cards are already face up and need no redrawing.
        if (!round.held[i]) draw_card_face(seat, round.hand[i], card_column(i), kCardRow);
    }
    if (!chosen) return true;

    PokerClass pokerClass = evaluate_hand(seat.deck, round.hand);
    int32_t payout = poker_payout(pokerClass, bet);
    // The message text is a temporary that lasts only until this call returns, so its pointer must
    // not be kept.
    ui::show_message(seat.player, poker_message(pokerClass, payout).c_str());
    // The stake left the money at the start of the hand, so the payout is passed on whole, with no
    // bet subtracted here.
    change_money(seat.player, payout);
    return false;
}

}  // namespace

PlayOutcome play_draw_poker(const GameSeat& seat) {
    // The hand's result goes back through the lambda: true tells the table loop that a line event
    // ended it, false that it was settled.
    return run_card_table(seat, kPokerScreen, kMenuPlaces, 3,
                          [&](int32_t bet) { return play_hand(seat, bet); });
}

}  // namespace games
