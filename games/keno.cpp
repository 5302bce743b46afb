// Keno: a $5 ticket of six numbers out of 80, twenty numbers drawn.
#include "games/keno.h"

#include <cstdio>

#include "data/player_record.h"
#include "games/game_common.h"
#include "games/game_screens.h"
#include "games/game_table.h"
#include "games/games.h"
#include "terminal/output.h"
#include "terminal/random.h"
#include "terminal/time_routines.h"
#include "ui/screen_style.h"

using namespace terminal;

namespace games {

int16_t keno_screen_row(int gridRow) {
    return static_cast<int16_t>(gridRow < 4 ? 8 + gridRow : 9 + gridRow);
}

int16_t keno_screen_column(int gridColumn) {
    return static_cast<int16_t>(21 + 4 * gridColumn);
}

int16_t keno_draw_number(bool drawn[kKenoNumbers]) {
    return keno_draw_number(drawn, random_next);
}

namespace {

// The underline under "KENO" is the line-drawing character in every mode.
const ScreenLine kKenoLines[] = {
    {26, 5, kTitleLine, "\033[1mD U R O Z A D   A R U R E R"},
    {26, 6, kTitleRule, "==========================="},
    {4, 8, kFrameTop,
     "+--------------+ \033[0m01  02  03  04  05  06  07  08  09  10 \033[1m+---------------+"},
    {4, 9, kFrameMiddle,
     "|              | \033[0m11  12  13  14  15  16  17  18  19  20 \033[1m|               |"},
    {4, 10, kFrameMiddle,
     "|     KENO     | \033[0m21  22  23  24  25  26  27  28  29  30 \033[1m|     KENO      |"},
    {4, 11, kFrameMiddle,
     "|   \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4   | \033[0m31  32  33  34  35  36  37  38  39  40 "
     "\033[1m|   \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4    |"},
    {4, 12, kFrameMiddle,
     "|\033[0m [ ] Jeu $5   \033[1m|                                        "
     "|\033[0m 3 paye      3 \033[1m|"},
    {4, 13, kFrameMiddle,
     "|\033[0m [ ] Sortie   \033[1m| \033[0m41  42  43  44  45  46  47  48  49  50 "
     "\033[1m|\033[0m 4 paye    100 \033[1m|"},
    {4, 14, kFrameMiddle,
     "|              | \033[0m51  52  53  54  55  56  57  58  59  60 "
     "\033[1m|\033[0m 5 paye   1000 \033[1m|"},
    {4, 15, kFrameMiddle,
     "|              | \033[0m61  62  63  64  65  66  67  68  69  70 "
     "\033[1m|\033[0m 6 paye  10000 \033[1m|"},
    {4, 16, kFrameBottom,
     "+--------------+ \033[0m71  72  73  74  75  76  77  78  79  80 "
     "\033[1m+---------------+\033[0m"},
};

const GameScreen kKenoScreen = {kKenoLines, int16_t(sizeof kKenoLines / sizeof kKenoLines[0]), 4};

// The grid as redrawn at the start of each ticket, at column 20 of rows 8 to 16.
const char* const kGridRows[9] = {
    " 01  02  03  04  05  06  07  08  09  10 ", " 11  12  13  14  15  16  17  18  19  20 ",
    " 21  22  23  24  25  26  27  28  29  30 ", " 31  32  33  34  35  36  37  38  39  40 ",
    "                                        ", " 41  42  43  44  45  46  47  48  49  50 ",
    " 51  52  53  54  55  56  57  58  59  60 ", " 61  62  63  64  65  66  67  68  69  70 ",
    " 71  72  73  74  75  76  77  78  79  80 ",
};

const ui::MarkerPlace kMenuPlaces[2] = {{6, 12}, {6, 13}};  // "Jeu $5", "Sortie"

void show_keno_money(const data::PlayerRecord& player) {
    char text[40];
    std::snprintf(text, sizeof text, "Il vous reste $%ld       ", long(player.money));
    goto_xy(30, 20);
    put_string(text);
}

// Number n (1-80) as it stands in its cell of the grid: marked in brackets or bare.
void put_number(const ui::ScreenStyle& screenStyle, int n, bool marked) {
    int index = n - 1;
    goto_xy(keno_screen_column(index % 10) - 1, keno_screen_row(index / 10));
    char text[64];
    const char* bright = screenStyle.fgColour[15];
    const char* normal = screenStyle.fgColour[7];
    if (marked) {
        std::snprintf(text, sizeof text, n < 10 ? "%s[%s0%d%s]" : "%s[%s%2d%s]", bright, normal, n,
                      bright);
    } else {
        put_string(normal);
        std::snprintf(text, sizeof text, n < 10 ? " 0%d " : " %2d ", n);
    }
    put_string(text);
}

// The player marks six numbers. False when a line event ended the marking.
bool mark_ticket(const ui::ScreenStyle& screenStyle, KenoTicket& ticket) {
    int column = 0, row = 0;
    while (!ticket.complete()) {
        goto_xy(keno_screen_column(column), keno_screen_row(row));
        int key = ui::read_game_key();
        if (key < 0) return false;
        if (key == '4' && column > 0) --column;
        if (key == '6' && column < 9) ++column;
        if (key == '8' && row > 0) --row;
        if (key == '2' && row < 7) ++row;
        if (key == 13 || key == ' ') {
            int index = 10 * row + column;
            put_number(screenStyle, index + 1, ticket.toggle(index));
        }
    }
    return true;
}

// Twenty numbers drawn, one every 3 seconds, shown in the draw colour; the hits.
int draw_numbers(const GameSeat& seat, const KenoTicket& ticket) {
    bool drawn[kKenoNumbers] = {};
    int hits = 0;
    const char* colour = seat.screenStyle.fgColour[seat.player.graphicsMode == 3 ? 4 : 15];
    for (int i = 0; i < kKenoDraws; ++i) {
        int g = keno_draw_number(drawn);
        if (ticket.marked[g]) ++hits;
        put_string(colour);
        goto_xy(keno_screen_column(g % 10), keno_screen_row(g / 10));
        char text[8];
        std::snprintf(text, sizeof text, g + 1 < 10 ? "0%d" : "%2d", g + 1);
        put_string(text);
        wait_seconds(3);
    }
    return hits;
}

// One ticket, its $5 already taken; true when a line event ended the marking, false when
// it was drawn and paid.
bool play_ticket(const GameSeat& seat) {
    const ui::ScreenStyle& screenStyle = seat.screenStyle;
    put_string(screenStyle.fgColour[7]);
    for (int i = 0; i < 9; ++i) {
        goto_xy(20, 8 + i);
        put_string(kGridRows[i]);
    }
    KenoTicket ticket;
    if (!mark_ticket(screenStyle, ticket)) return true;
    int hits = draw_numbers(seat, ticket);
    int32_t payout = keno_payout(hits);
    put_string(screenStyle.fgColour[7]);
    ui::show_message(seat.player, keno_message(hits, payout).c_str());
    change_money(seat.player, payout);
    return false;
}

}  // namespace

PlayOutcome play_keno(const GameSeat& seat) {
    int16_t menu = 0;
    return run_game_table(seat, {kKenoScreen, kMenuPlaces, 2, show_keno_money}, &menu,
                          [&](int16_t) {
                              data::PlayerRecord& currentPlayer = seat.player;
                              const char* refusal = keno_ticket_refusal(currentPlayer.money);
                              if (refusal != nullptr) {
                                  ui::show_message(currentPlayer, refusal);
                                  return false;
                              }
                              currentPlayer.money -= kKenoTicket;
                              return play_ticket(seat);
                          });
}

}  // namespace games
