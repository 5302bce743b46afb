// The horse race: five horses from the stable, odds 1/1 to 4/1, run on five lanes.
#include "games/horse_race.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "data/player_record.h"
#include "games/game_common.h"
#include "games/game_screens.h"
#include "games/games.h"
#include "terminal/output.h"
#include "terminal/random.h"
#include "ui/screen_style.h"

using namespace ui;
using namespace terminal;

namespace games {

void draw_new_field(HorseField& field) {
    draw_new_field(field, random_next);
}

namespace {

// The left panel, printed at column 0 of rows 0 to 21.
struct PanelLine {
    LineKind kind;
    const char* text;  // mode 0
};

const PanelLine kPanel[22] = {
    {kTextLine, " "},
    {kTextLine, " "},
    {kTitleLine, "       \033[1mTHE TOLVANE CASINO"},
    {kTitleRule, "       =================="},
    {kTextLine, " "},
    {kFrameTop, "   +------------------------+"},
    {kFrameMiddle, "   |                        |"},
    {kFrameMiddle, "   |    COURSE DE CHEVAUX   |"},
    {kFrameMiddle, "   |    -----------------   |"},  // its last "-" stays a hyphen
    {kFrameMiddle, "   | \033[0m[ ]                    \033[1m|"},
    {kFrameMiddle, "   | \033[0m[ ]                    \033[1m|"},
    {kFrameMiddle, "   | \033[0m[ ]                    \033[1m|"},
    {kFrameMiddle, "   | \033[0m[ ]                    \033[1m|"},
    {kFrameMiddle, "   | \033[0m[ ]                    \033[1m|"},
    {kFrameMiddle, "   | \033[0m[ ]  Sortie            \033[1m|"},
    {kFrameMiddle, "   |                        |"},
    {kFrameBottom, "   +------------------------+"},
    {kTextLine, " "},
    {kTextLine, "      \033[1mReste  : \033[0m$"},
    {kTextLine, "      \033[1mLimite : \033[0m$1000"},
    {kTextLine, "      \033[1mCheval : \033[0m#"},
    {kTextLine, "      \033[1mMise   : \033[0m$"},
};
constexpr int kUnderlineRow = 8;
constexpr int kFirstLabelRow = 18;

// Mode 3: the frame, its "=" line and the rails in red, the titles and the labels of the
// money lines in bright white, the menu lines in white.
const ScreenColours kPanelColours = {"\033[0;31m", "\033[0;37m", "\033[1;37m", "\033[0;31m",
                                     "\033[1;37m"};
const ScreenColours kLabelColours = {"\033[1;37m", "\033[0;37m", "\033[1;37m", "\033[0;31m",
                                     "\033[1;37m"};
const char kPanelTitle[] = "THE TOLVANE CASINO";
const char kPanelName[] = "COURSE DE CHEVAUX";

std::string panel_text(int row, int mode) {
    const PanelLine& line = kPanel[row];
    if (mode != 2 && mode != 3) return line.text;
    std::string drawn = to_line_drawing(line.text, line.kind);
    if (row == kUnderlineRow) drawn[drawn.rfind('\xC4')] = '-';
    if (mode == 2) return drawn;
    const ScreenColours& colours = row >= kFirstLabelRow ? kLabelColours : kPanelColours;
    return to_colour(drawn, line.kind, colours, kPanelName, kPanelTitle);
}

constexpr int kTrackColumn = 31;
constexpr int kPosts = 8;
constexpr int kStartColumn = 40;
constexpr int kFinishColumn = 75;

// A rail (fill "=") or a line between lanes (fill "-"), from column 31: nine fills, then
// eight posts four fills apart, one fill after the last. The fourth post is the square
// (CP437 254) except on the Macintosh screen; the IBM screens have only squares.
std::string rail_text(char fill, int mode) {
    bool ibm = mode == 2 || mode == 3;
    if (ibm) fill = fill == '=' ? '\xCD' : '\xC4';
    const char* plain = mode == 3 ? "\033[0;31m" : "\033[0m";
    const char* bright = mode == 3 ? "\033[1;37m" : "\033[1m";
    std::string text = plain + std::string(9, fill);
    for (int post = 0; post < kPosts; ++post) {
        bool square = ibm || (mode == 0 && post == 3);
        text += bright;
        text += square ? '\xFE' : 'O';
        text += plain;
        text += std::string(post + 1 < kPosts ? 4 : 1, fill);
    }
    return text;
}

void draw_whole_screen(const ScreenStyle& screenStyle, int mode) {
    clear_screen();
    put_string(screenStyle.fgColour[7]);
    for (int row = 0; row < 22; ++row) put_at(0, row, panel_text(row, mode).c_str());
    const std::string rail = rail_text('=', mode);
    const std::string between = rail_text('-', mode);
    put_at(kTrackColumn, 1, rail.c_str());
    for (int row : {5, 9, 13, 17}) put_at(kTrackColumn, row, between.c_str());
    put_at(kTrackColumn, 21, rail.c_str());
}

void show_money(int32_t money) {
    char text[24];
    std::snprintf(text, sizeof text, "%ld        ", long(money));
    put_at(16, 18, text);
}

// Empty lanes with their start and finish lines, the money, and the horses at the start.
void draw_track(const GameSeat& seat, int mode) {
    const ScreenStyle& screenStyle = seat.screenStyle;
    const char* line = (mode == 2 || mode == 3) ? "\xB3" : "|";
    put_string(screenStyle.fgColour[15]);
    for (int horse = 0; horse < kHorses; ++horse) {
        for (int row = 4 * horse + 2; row <= 4 * horse + 4; ++row) {
            goto_xy(kTrackColumn, row);
            clear_to_eol();
            put_at(kStartColumn, row, line);
            put_at(kFinishColumn, row, line);
        }
    }
    put_string(screenStyle.fgColour[7]);
    show_money(seat.player.money);
    put_at(16, 20, "          ");
    put_at(16, 21, "          ");
    for (int horse = 0; horse < kHorses; ++horse) draw_horse(seat, horse, 0);
}

void show_field(const HorseField& field) {
    for (int i = 0; i < kHorses; ++i) {
        put_at(10, 9 + i, kStable[field.name[i]]);
        char odds[16];
        std::snprintf(odds, sizeof odds, "%d/1", field.odds[i]);
        put_at(24, 9 + i, odds);
    }
}

const MarkerPlace kChoicePlaces[kHorses + 1] = {{5, 9},  {5, 10}, {5, 11},
                                                {5, 12}, {5, 13}, {5, 14}};
constexpr int16_t kSortie = kHorses;
constexpr int kMessageLine = 23;

// Runs the race to its end, each step drawn as it is run, and gives the winner.
int16_t run_race(const GameSeat& seat, const HorseField& field) {
    HorseRace race;
    while (!race.over()) {
        int16_t horse = race.step(field, random_next());
        draw_horse(seat, horse, race.position[horse]);
    }
    return race.winner;
}

// An accepted bet of the seat's player on horse `chosen`: the stake taken and shown, the race
// run, the result paid and shown.
void run_bet(const GameSeat& seat, const HorseField& field, int16_t chosen, int32_t bet) {
    data::PlayerRecord& currentPlayer = seat.player;
    currentPlayer.money -= bet;
    put_string(seat.screenStyle.fgColour[7]);
    show_money(currentPlayer.money);
    char text[24];
    std::snprintf(text, sizeof text, "%d", chosen + 1);
    put_at(16, 20, text);
    std::snprintf(text, sizeof text, "%ld", long(bet));
    put_at(16, 21, text);
    pause_result(seat.player, 3);

    int16_t winner = run_race(seat, field);
    int32_t payout = horse_race_payout(field, chosen, winner, bet);
    currentPlayer.money = money_after(currentPlayer.money, payout);
    show_message(seat.player, horse_race_message(chosen, winner).c_str(), kMessageLine, 4);
}

}  // namespace

void draw_horse(const GameSeat& seat, int i, int p) {
    const ScreenStyle& screenStyle = seat.screenStyle;
    int x = kTrackColumn + p;
    int top = 4 * i + 2;
    bool ibm = seat.player.graphicsMode == 2 || seat.player.graphicsMode == 3;
    const char* coat = ibm ? screenStyle.fgColour[6] : screenStyle.attrNormal;
    const char* number = ibm ? screenStyle.fgColour[15] : screenStyle.attrBold;
    goto_xy(x, top);
    put_string(coat);
    put_string("       /\xCD");
    char body[64];
    std::snprintf(body, sizeof body, " <\xCD\xCD%s%d%s\xCD>", number, i + 1, coat);
    put_at(x, top + 1, body);
    put_at(x, top + 2, p % 2 == 0 ? " /    \\  " : "  \\  /   ");
    if (ibm) put_string(screenStyle.fgColour[7]);
}

// What of the race's screen is drawn again before the next choice: nothing, the track and
// the field's odds (after a race), or the whole screen (at the start and on the sysop's redraw).
enum class RaceRedraw : uint8_t { kNothing, kTrack, kWholeScreen };

PlayOutcome play_horse_race(const GameSeat& seat) {
    const data::PlayerRecord& currentPlayer = seat.player;
    const ScreenStyle& screenStyle = seat.screenStyle;
    int16_t choice = 0;
    int32_t defaultBet = 25;
    HorseField field{};
    bool newField = true;
    RaceRedraw redraw = RaceRedraw::kWholeScreen;
    for (;;) {
        int mode = currentPlayer.graphicsMode;
        if (redraw == RaceRedraw::kWholeScreen) draw_whole_screen(screenStyle, mode);
        if (redraw != RaceRedraw::kNothing) draw_track(seat, mode);
        if (newField) draw_new_field(field);
        if (redraw != RaceRedraw::kNothing) show_field(field);
        redraw = RaceRedraw::kNothing;
        newField = false;

        const MarkerResult picked =
            run_option_menu(screenStyle, kChoicePlaces, kHorses + 1, &choice);
        if (picked == kMarkerEnded) return PlayOutcome::kVisitEnds;
        if (picked == kMarkerRedraw) {
            redraw = RaceRedraw::kWholeScreen;
            continue;
        }
        if (choice == kSortie) return PlayOutcome::kBackToMenu;
        int32_t bet = 0;
        const BetOutcome asked =
            ask_bet(currentPlayer, bet_rules(6), &defaultBet, &bet, kMessageLine);
        if (asked == BetOutcome::kEnded) return PlayOutcome::kVisitEnds;
        if (asked == BetOutcome::kRefused) continue;

        run_bet(seat, field, choice, bet);
        newField = true;
        redraw = RaceRedraw::kTrack;
    }
}

}  // namespace games
