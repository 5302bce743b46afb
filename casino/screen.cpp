// The casino header, the rule of row 21, the play-area clear, the line-event messages and
// the string helpers of the start-up.
#include "casino/screen.h"

#include <cstring>
#include <string>

#include "casino/screen_style.h"
#include "data/player_record.h"
#include "terminal/input.h"
#include "terminal/output.h"
#include "terminal/time_routines.h"

char wordTable[16][32];

namespace {

const char kTitle[] = "C A S I N O   de   T O L V A N E";

// CP437 box characters of the header.
constexpr char kTopLeft = '\xC9';
constexpr char kHorizontal = '\xCD';
constexpr char kTopRight = '\xBB';
constexpr char kVertical = '\xBA';
constexpr char kBottomLeft = '\xC8';
constexpr char kBottomRight = '\xBC';

std::string repeat(char ch, int count) {
    return std::string(size_t(count), ch);
}

void put(const std::string& text) {
    put_string(text.c_str());
}

void box_edge(char left, char right) {
    put(left + repeat(kHorizontal, 77) + right + "\r\n");
}

struct LineEvent {
    const char* token;
    int code;
    const char* message;
    int pause;
    bool ends;
};

// The message of each line event, its pause and whether the visit ends.
const LineEvent kLineEvents[] = {
    {"~NO_CARRIER", kKeyCarrierLost, "Erreur - Pas de ligne, Fin de la Partie!!!", 4, true},
    {"~NOT_ACTIVE", kKeyIdle, "Erreur - Pas de ligne, Fin de la Partie!!!", 4, true},
    {"~TIME_WARNING", kKeyTimeWarning, "ATTENTION - Il reste 5 minutes a la Partie!!!", 5, false},
    {"~TIMEOUT", kKeyTimeUp, "Desolee - Il ne vous reste plus de temps!!!", 4, true},
};

int16_t show_event(const LineEvent* event) {
    goto_xy(1, 22);
    if (event == nullptr) return 0;
    put_string(event->message);
    put_char(7);
    wait_seconds(event->pause);
    if (!event->ends) {
        goto_xy(1, 22);
        clear_to_eol();
        return 0;
    }
    return -1;
}

char* upper_copy(char* buffer, const char* text) {
    size_t i = 0;
    for (; i < 127 && text[i] != '\0'; ++i) {
        char ch = text[i];
        buffer[i] = (ch >= 'a' && ch <= 'z') ? char(ch - 'a' + 'A') : ch;
    }
    buffer[i] = '\0';
    return buffer;
}

char upperA[128];
char upperB[128];

}  // namespace

const char* header_colour(int colour) {
    return colour == 4 ? screenStyle.fgColour[4] : screenStyle.fgColour[(colour & 7) + 8];
}

int16_t draw_header(int colour) {
    clear_screen();
    switch (currentPlayer.graphicsMode) {
        case kModePlain:
        case kModeMac:
            put_string(screenStyle.attrBold);
            put(repeat('=', 79) + "\r\n");
            put(repeat(' ', 24) + kTitle + repeat(' ', 23) + "\r\n");
            put(repeat('=', 79) + "\r\n\r\n");
            put_string(screenStyle.attrNormal);
            break;
        case kModeIbm:
            put_string(screenStyle.attrBold);
            box_edge(kTopLeft, kTopRight);
            put(kVertical + repeat(' ', 23) + kTitle + repeat(' ', 22) + kVertical + "\r\n");
            box_edge(kBottomLeft, kBottomRight);
            put("\r\n");
            put_string(screenStyle.attrNormal);
            break;
        case kModeIbmColour:
            put_string(header_colour(colour));
            box_edge(kTopLeft, kTopRight);
            put(kVertical + repeat(' ', 22));
            put_string(screenStyle.fgColour[15]);
            put_string(kTitle);
            put_string(header_colour(colour));
            put(repeat(' ', 23) + kVertical + "\r\n");
            box_edge(kBottomLeft, kBottomRight);
            put("\r\n");
            put_string(screenStyle.fgColour[7]);
            break;
        default:
            break;
    }
    return 0;
}

int16_t draw_game_screen(int colour) {
    draw_header(colour);
    put_string(header_colour(colour));
    goto_xy(1, 21);
    put_string(screenStyle.horizontalRule);
    put_string(screenStyle.fgColour[7]);
    return 0;
}

void clear_play_area() {
    for (int row = 5; row <= 20; ++row) {
        goto_xy(0, row);
        clear_to_eol();
    }
    put_string(screenStyle.fgColour[7]);
}

int16_t show_line_event(const char* text) {
    const LineEvent* found = nullptr;
    for (const LineEvent& e : kLineEvents) {
        if (std::strcmp(text, e.token) == 0) found = &e;
    }
    return show_event(found);
}

int16_t show_key_event(int code) {
    const LineEvent* found = nullptr;
    for (const LineEvent& e : kLineEvents) {
        if (code == e.code) found = &e;
    }
    return show_event(found);
}

char* upper_copy_a(const char* text) {
    return upper_copy(upperA, text);
}

char* upper_copy_b(const char* text) {
    return upper_copy(upperB, text);
}

int16_t split_words(const char* line) {
    std::memset(wordTable, 0, sizeof wordTable);
    auto separator = [](char ch) { return ch == ' ' || ch == '\t'; };
    auto end_of_line = [](char ch) { return ch == '\0' || ch == '\r' || ch == '\n'; };
    const char* p = line;
    for (int w = 0; w < 16; ++w) {
        while (separator(*p)) ++p;
        if (end_of_line(*p)) break;
        int n = 0;
        while (!end_of_line(*p) && !separator(*p) && n < 31) {
            wordTable[w][n++] = *p == '_' ? ' ' : *p;
            ++p;
        }
        wordTable[w][n] = '\0';
    }
    return 0;
}
