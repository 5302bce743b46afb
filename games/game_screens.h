// The games' screen tables. Each table is kept once, as its plain (mode 0) text; the IBM
// variants are made from it by fixed rules:
//   mode 1  the same bytes as mode 0;
//   mode 2  the frame in code page 437: "+" next to a "-" becomes the corner it stands
//           for (218, 191 on a top line; 192, 217 on a bottom line), every "-" 196,
//           "|" 179, "=" 205 and "%" (face-down card) 177; ESC "[0m" and ESC "[1m" stay;
//   mode 3  the mode 2 text with colours: ESC "[1m" (before the frame) becomes the
//           game's frame colour, ESC "[0m" (before labels and the card area) its label
//           colour, a frame line that starts without one gets the frame colour, the rule
//           line under the title its own colour, and the casino title and the game's
//           name are sent in their colours.
#pragma once

#include <cstdint>
#include <string>

namespace games {

struct GameSeat;

enum LineKind : int16_t {
    kTextLine = 0,  // labels only (the action line, ...)
    kFrameTop,      // a frame line whose corners are top corners
    kFrameMiddle,   // a frame line without corners
    kFrameBottom,   // a frame line whose corners are bottom corners
    kTitleLine,     // the casino title on a line of its own
    kTitleRule,     // the "=" line under it
};

struct ScreenLine {
    int16_t column;
    int16_t row;
    LineKind kind;
    const char* text;  // mode 0
};

struct ScreenColours {
    const char* frame;      // mode 3 in place of ESC "[1m"
    const char* label;      // mode 3 in place of ESC "[0m"
    const char* title;      // the casino title
    const char* titleRule;  // the "=" line under a title line
    const char* name;       // the game's name in the frame
};

extern const char kCasinoTitle[];  // "D U R O Z A D   A R U R E R"

// How a framed game looks apart from its lines: its name, colours and limit text.
struct GameLook {
    const char* name;             // the game's name inside the frame, e.g. "HIGH / LOW"
    ScreenColours colours;        // for mode 3
    int16_t headerColour;         // colour index of the casino header (draw_game_screen)
    int16_t ruleColour;           // fgColour index of the rule at (1, 19), modes 0-2
    int16_t ruleColourIbmColour;  // the same in the IBM colour mode (3)
    const char* limitText;        // bet-limit text on row 20, or null
    int16_t limitColumn;
};
// The look of framed game `game`: 1 High/Low, 2 Baccarat, 3 Draw poker, 4 Keno,
// 5 Blackjack (the horse race draws a screen of its own).
const GameLook& game_look(int game);

struct GameScreen {
    const ScreenLine* lines;
    int16_t lineCount;
    int16_t game;  // its look: game_look(game)
};

// The frame of `text` in code page 437 (mode 2).
std::string to_line_drawing(const char* text, LineKind kind);
// Mode 3 from the mode 2 text of a line.
std::string to_colour(const std::string& text, LineKind kind, const ScreenColours& colours,
                      const char* name, const char* title = kCasinoTitle);
// The text of `line` in graphics mode `mode`.
std::string screen_line_text(const GameScreen& screen, const ScreenLine& line, int mode);

// Step one of every redraw: in mode 3 the whole screen with the casino header, otherwise
// rows 5 to 20 cleared; then fgColour[7], the table, the rule at (1, 19) in the game's
// rule colour, fgColour[7] and the limit text.
void draw_screen_table(const GameSeat& seat, const GameScreen& screen);
// The whole screen cleared with the casino header ("*" in a game's menu).
void clear_game_screen(const GameSeat& seat, const GameScreen& screen);

}  // namespace games
