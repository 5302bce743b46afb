// What the games share: the message line, the result pause, the bet prompt and its
// checks, the marker loops over a row of choices, and the handling of line events.
#pragma once

#include <cstdint>

// Results of a game routine.
enum GameResult : int16_t {
    kGameBack = 0,   // "Sortie": back to the game menu
    kGameEnded = 2,  // a line event (or High/Low's confirmed quit): the visit ends
};

constexpr int kMessageColumn = 1;
constexpr int kMessageRow = 22;

// ---- Messages --------------------------------------------------------------------

// Waits n x PauseFactor seconds (PauseFactor = pauseIndex + 1, 1 to 5).
int16_t pause_result(int n);
// A result or refusal: at (1, row) the text, pause_result(pause), then the line cleared.
void show_message(const char* text, int row = kMessageRow, int pause = 2);
// `text` at (column, row).
void put_at(int column, int row, const char* text);
// A hand's total at (column, 16), as `format` with one "%d" writes it (the card tables).
void show_total(int column, const char* format, int total);
// The money line at (1, 20): "Il vous reste : $%ld        ".
void show_money_line();
// Adds `change` (negative for a loss) to the player's money. A sum beyond the 32-bit range
// stops at its bound: a record given nearly 2^31 dollars in the editor must not wrap round
// to a debt on the next win.
void change_money(int32_t change);

// ---- Line events -------------------------------------------------------------------

// A negative key code read in a game. Ending events (-1, -2, -4) show their message and
// give -1: the game ends with kGameEnded. The five-minute warning (-3) is shown, the
// message line cleared, and gives 0: the game reads keys on. Other codes give 0.
int16_t game_key_event(int key);
// get_key for the games: the warning is handled here; -1 after an ending event (shown),
// otherwise the key code 1-127.
int read_game_key();
// A line read with get_line: 1 when it holds an ending event token (the message shown
// and 4 more seconds waited), 0 otherwise (the time warning is shown and the token
// stands as the typed text).
int16_t line_event_ends(const char* line);

// ---- Questions -----------------------------------------------------------------------

// At (1, row) the prompt, a line read into `line` (81 bytes), the message line cleared,
// the token check. kGameEnded when an ending event came, else 0.
int16_t ask_line(const char* prompt, char* line, int row = kMessageRow);
// An "O/[N]" question: 1 for "O" (either case, alone on the line), 0 for anything else,
// kGameEnded after an ending event.
int16_t ask_yes_no(const char* prompt, int row = kMessageRow);

// The result of a turn: the change to the player's money and the message shown.
struct Settlement {
    int32_t change;
    const char* message;
};

// ---- Bets ------------------------------------------------------------------------------

struct BetRules {
    const char* prompt;  // with one "%ld" for the default bet
    int32_t limit;
    const char* limitMessage;
    bool defaultFollowsTyped;  // the default takes every typed value, valid or not;
                               // otherwise it changes only to an accepted bet
};

// Rules of game 1 (High/Low), 2 (Baccarat), 3 (Draw poker), 5 (Blackjack), 6 (horse
// race). Keno has no bet prompt.
const BetRules& bet_rules(int game);

// The typed amount: leading blanks, an optional sign, digits up to the first other
// character; no digits gives 0; values beyond 32 bits stop at the 32-bit bounds.
int32_t parse_bet(const char* line);
// The refusal message of a bet, or null when it is accepted.
const char* bet_refusal(int32_t bet, const BetRules& rules, int32_t money);

enum BetOutcome : int16_t {
    kBetAccepted = 0,  // *bet holds the amount
    kBetRefused = 1,   // the refusal was shown; back to the game's menu
    kBetEnded = 2,     // an ending line event: the game ends with kGameEnded
};
// The bet prompt with the checks, at (1, row); `defaultBet` follows the game's rule.
int16_t ask_bet(const BetRules& rules, int32_t* defaultBet, int32_t* bet, int row = kMessageRow);

// ---- Marker loops ----------------------------------------------------------------------

struct MarkerPlace {
    int16_t column;  // where the "[ ]" of the choice starts
    int16_t row;
};

enum MarkerKeys : int16_t {
    kOptionMenu = 0,  // "8" up, "2" down, "7" first, "1" last, "*" redraw
    kChoiceRow = 1,   // "4" left, "6" right
};

// What is printed on a choice when it is confirmed.
enum ConfirmMark : int16_t { kConfirmChosen = 0, kConfirmEmpty = 1, kConfirmNothing = 2 };

struct MarkerLoop {
    const MarkerPlace* places;
    int16_t count;
    MarkerKeys keys;
    ConfirmMark confirm;
    bool escape = false;             // ESC ends the loop with kMarkerEscape
    const char* exitKeys = nullptr;  // other keys that end the loop with kMarkerKey
};

enum MarkerResult : int16_t {
    kMarkerChosen = 0,  // Enter or space on *choice
    kMarkerRedraw = 1,  // "*" in an option menu
    kMarkerEscape = 2,  // ESC, where the loop takes it
    kMarkerKey = 3,     // one of exitKeys, stored in *key
    kMarkerEnded = -1,  // an ending line event, its message shown
};

// Prints markerSelected at *choice and reads keys until one ends the loop. Before a move
// markerEmpty is printed at the old place; a move at an edge does nothing.
int16_t run_marker_loop(const MarkerLoop& loop, int16_t* choice, int* key = nullptr);
// An option menu: the keys of kOptionMenu, markerChosen on the chosen option.
int16_t run_option_menu(const MarkerPlace* places, int16_t count, int16_t* choice);
// A choice row during play: "4" / "6", Enter or space confirms.
int16_t run_choice_row(const MarkerPlace* places, int16_t count, int16_t* choice,
                       ConfirmMark confirm, bool escape = false);
