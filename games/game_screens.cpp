// The mode variants of the games' screen tables, made from the plain text.
#include "games/game_screens.h"

#include <cstdlib>
#include <cstring>

namespace games {

// Turns a plain screen line into the text a graphics mode needs. screen_line_text chooses the
// path: mode 2 goes through to_line_drawing, mode 3 goes through it and then to_colour with the
// game's look, and other modes get the plain text. The drawing step must come first, because
// to_colour works on its result. Both steps walk the text by position and use escape_length to
// step over escape sequences as a unit.
const char kCasinoTitle[] = "D U R O Z A D   A R U R E R";

namespace {

constexpr char kEsc = 27;

// Length of the ANSI sequence starting at text[i] (ESC "[" parameters, final byte).
size_t escape_length(const char* text, size_t i) {
    // For ESC "[1m" the scan stops on the "m", three bytes after the ESC, and the length is 4.
    size_t j = i + 1;
    // An ESC without "[" counts as one byte, so the callers' loops still move forward.
    if (text[j] != '[') return 1;
    // "[" is itself in the range of final bytes, so it must be passed before the scan starts.
    ++j;
    while (text[j] != '\0' && !(text[j] >= 0x40 && text[j] <= 0x7E)) ++j;
    // A sequence cut off by the end of the text is measured without the terminator, which keeps
    // callers inside the string.
    return text[j] == '\0' ? j - i : j - i + 1;
}

bool is_frame_byte(unsigned char c) {
    // The parameter is unsigned because the codes above 127 would not match where char is signed.
    // "+" is listed too, since to_line_drawing can leave one unchanged.
    switch (c) {
        case '+':
        case 218:
        case 191:
        case 192:
        case 217:
        case 196:
        case 179:
        case 205:
        case 177:
            return true;
        default:
            return false;
    }
}

bool is_frame_kind(LineKind kind) {
    return kind == kFrameTop || kind == kFrameMiddle || kind == kFrameBottom;
}

}  // namespace

std::string to_line_drawing(const char* text, LineKind kind) {
    std::string out;
    size_t n = std::strlen(text);
    for (size_t i = 0; i < n;) {
        char c = text[i];
        if (c == kEsc) {
            size_t len = escape_length(text, i);
            out.append(text + i, len);
            i += len;
            continue;
        }
        // Both neighbours come from the source text, not from `out`, where a "-" has already
        // become 196. At the last character, next is the terminator.
        char prev = i > 0 ? text[i - 1] : '\0';
        char next = text[i + 1];
        switch (c) {
            // On a top line "+--+" the first "+" has "-" after it and becomes 218, the last has
            // "-" only before it and becomes 191. On a middle line a "+" stays as it is.
            case '+':
                if (kind == kFrameTop && next == '-')
                    c = char(218);
                else if (kind == kFrameTop && prev == '-')
                    c = char(191);
                else if (kind == kFrameBottom && next == '-')
                    c = char(192);
                else if (kind == kFrameBottom && prev == '-')
                    c = char(217);
                break;
            case '-':
                c = char(196);
                break;
            case '|':
                c = char(179);
                break;
            case '=':
                c = char(205);
                break;
            case '%':
                c = char(177);
                break;
            default:
                break;
        }
        out.push_back(c);
        ++i;
    }
    return out;
}

std::string to_colour(const std::string& text, LineKind kind, const ScreenColours& colours,
                      const char* name, const char* title) {
    std::string out;
    // `current` is what to return to after a highlighted word. `pending` holds a colour back until
    // a plain character needs it, so a colour that a highlight or another change replaces at once
    // is not sent.
    const char* current = nullptr;  // the colour in force
    const char* pending = nullptr;  // to be sent before the next character
    if (kind == kTitleRule) {
        current = pending = colours.titleRule;
    } else if (is_frame_kind(kind)) {
        // Leading blanks are skipped to find the first real character. A line that opens with an
        // ESC fails the test and takes its colour from that sequence in the loop below.
        size_t first = text.find_first_not_of(' ');
        if (first != std::string::npos && is_frame_byte((unsigned char)text[first])) {
            current = pending = colours.frame;
        }
    }
    const char* highlights[2] = {title, name};
    const char* highlightColours[2] = {colours.title, colours.name};
    const char* s = text.c_str();
    for (size_t i = 0; i < text.size();) {
        if (s[i] == kEsc) {
            size_t len = escape_length(s, i);
            // Bold and reset are swapped for the game's colours rather than copied; other
            // sequences go out unchanged.
            if (len == 4 && std::strncmp(s + i, "\033[1m", 4) == 0) {
                current = pending = colours.frame;
            } else if (len == 4 && std::strncmp(s + i, "\033[0m", 4) == 0) {
                current = pending = colours.label;
            } else {
                out.append(s + i, len);
            }
            i += len;
            continue;
        }
        bool highlighted = false;
        for (int h = 0; h < 2; ++h) {
            const char* word = highlights[h];
            // An empty word would match everywhere with length 0, and the loop would never
            // advance.
            if (word == nullptr || *word == '\0') continue;
            size_t len = std::strlen(word);
            // The search runs on drawn text, so a title or name containing "-", "|", "=" or "%"
            // would no longer be found.
            if (text.compare(i, len, word) == 0) {
                out += highlightColours[h];
                out.append(word, len);
                pending = current;
                i += len;
                highlighted = true;
                break;
            }
        }
        if (highlighted) continue;
        if (pending != nullptr) {
            out += pending;
            pending = nullptr;
        }
        out.push_back(s[i]);
        ++i;
    }
    // A colour still waiting at the end of the line is sent, so that it is in force for what is
    // printed next.
    if (pending != nullptr) out += pending;
    return out;
}

std::string screen_line_text(const GameScreen& screen, const ScreenLine& line, int mode) {
    if (mode != 2 && mode != 3) return line.text;
    std::string drawn = to_line_drawing(line.text, line.kind);
    if (mode == 2) return drawn;
    const GameLook& look = game_look(screen.game);
    return to_colour(drawn, line.kind, look.colours, look.name);
}

namespace {

// The five framed games by game number: their names, their colours in mode 3 (frame,
// labels, casino title, the rule under it, the name), the casino header's and the rule's
// colour indexes, and the limit text with its column.
// clang-format off
const GameLook kGameLooks[] = {
    //              frame         labels        title            rule under it    name
    //              header rule mode 3  limit text                column
    {"HIGH / LOW", {"\033[1;36m", "\033[0;37m", "\033[1;37m",    "\033[1;36m",    "\033[1;37m"},
                    3,     11,  11,     "Mise limite de : $5000", 57},
    {"BACCARAT!",  {"\033[1;32m", "\033[0;37m", "\033[1;37;40m", "\033[1;32;40m", "\033[1;37m"},
                    2,     10,  10,     "Mise Limite de : $5000", 57},
    {"POKER",      {"\033[1;35m", "\033[0;37m", "\033[1;37m",    "\033[35m",      "\033[1;37m"},
                    5,     13,  13,     "Mise Limite de : $500",  58},
    {"KENO",       {"\033[31m",   "\033[37m",   "\033[1;37m",    "\033[0;31m",    "\033[1;37m"},
                    4,     15,  4,      nullptr,                  0},
    {"BLACKJACK",  {"\033[1;34m", "\033[0;37m", "\033[1;37m",    "\033[1;34m",    "\033[1;37m"},
                    1,     9,   9,      "Mise Limite de : $5000", 57},
};
// clang-format on
constexpr int kFramedGames = int(sizeof kGameLooks / sizeof kGameLooks[0]);

}  // namespace

const GameLook& game_look(int game) {
    // Games count from 1 and the array from 0, so game 1 reads entry 0, High/Low. The horse race,
    // number 6, has no entry and stops the program here.
    if (game < 1 || game > kFramedGames) std::abort();  // only the framed games have a look
    return kGameLooks[game - 1];
}

}  // namespace games
