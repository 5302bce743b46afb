// The casino header, the rule of row 21 and the play-area clear.
#include "ui/header.h"

#include <string>

#include "terminal/output.h"
#include "ui/screen_style.h"

using namespace terminal;

namespace ui {

namespace {

// The title is 32 characters wide and the padding counts in draw_header are worked out for that
// width, so a title of another length needs new counts.
const char kTitle[] = "C A S I N O   de   T O L V A N E";

// CP437 box characters of the header.
constexpr char kTopLeft = '\xC9';
constexpr char kHorizontal = '\xCD';
constexpr char kTopRight = '\xBB';
constexpr char kVertical = '\xBA';
constexpr char kBottomLeft = '\xC8';
constexpr char kBottomRight = '\xBC';

// `count` must not be negative: the cast would turn it into a huge size and the string constructor
// would throw.
std::string repeat(char ch, int count) {
    return std::string(size_t(count), ch);
}

void put(const std::string& text) {
    put_string(text.c_str());
}

void box_edge(char left, char right) {
    put(left + repeat(kHorizontal, 77) + right + "\r\n");
}

}  // namespace

const char* header_colour(const ScreenStyle& screenStyle, int colour) {
    // Colour 4 keeps its normal slot, the others take the bright half: 1 gives slot 9, 7 gives
    // slot 15. The mask holds the index within 8 to 15 whatever the value.
    return colour == 4 ? screenStyle.fgColour[4] : screenStyle.fgColour[(colour & 7) + 8];
}

void draw_header(const ScreenStyle& screenStyle, int graphicsMode, int colour) {
    clear_screen();
    switch (graphicsMode) {
        case kModePlain:
        case kModeMac:
            put_string(screenStyle.attrBold);
            put(repeat('=', 79) + "\r\n");
            // 24 + 32 + 23 makes 79 columns, as wide as the lines of equals signs.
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
            put_string(header_colour(screenStyle, colour));
            box_edge(kTopLeft, kTopRight);
            // The title starts one column further left than in the kModeIbm frame, but 22 + 32 +
            // 23 still fills the 77 columns between the sides.
            put(kVertical + repeat(' ', 22));
            put_string(screenStyle.fgColour[15]);
            put_string(kTitle);
            // The title was printed in slot 15, so the frame's colour is selected again for the
            // right side.
            put_string(header_colour(screenStyle, colour));
            put(repeat(' ', 23) + kVertical + "\r\n");
            box_edge(kBottomLeft, kBottomRight);
            put("\r\n");
            put_string(screenStyle.fgColour[7]);
            break;
        default:
            break;
    }
}

void draw_game_screen(const ScreenStyle& screenStyle, int graphicsMode, int colour) {
    draw_header(screenStyle, graphicsMode, colour);
    // draw_header leaves the normal colour selected, so the rule needs the header's colour set
    // anew.
    put_string(header_colour(screenStyle, colour));
    goto_xy(1, 21);
    put_string(screenStyle.horizontalRule);
    put_string(screenStyle.fgColour[7]);
}

void clear_play_area(const ScreenStyle& screenStyle) {
    // Rows 5 to 20 lie between the header's four rows and the rule of row 21, so both survive the
    // wipe.
    for (int row = 5; row <= 20; ++row) {
        goto_xy(0, row);
        clear_to_eol();
    }
    put_string(screenStyle.fgColour[7]);
}

}  // namespace ui
