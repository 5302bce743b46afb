// The strings every screen draws with, by graphics mode.
#include "ui/screen_style.h"

#include <cstdio>
#include <cstring>

#include "platform/ansi_colour.h"

namespace ui {

namespace {

constexpr char kRuleLineDrawing = '\xC4';  // CP437 196
constexpr char kDiamond = '\x04';          // CP437 4
// With its terminator the rule fills the 79 bytes of horizontalRule exactly, so a longer rule
// needs a larger array.
constexpr int kRuleLength = 78;

// PC colours 1-7 as foreground strings without a reset (background slots 17-23).
const char* const kPlainForeground[7] = {"\033[34m", "\033[32m", "\033[36m", "\033[31m",
                                         "\033[35m", "\033[33m", "\033[37m"};

void fill_rule(ScreenStyle& style, char ch) {
    std::memset(style.horizontalRule, ch, kRuleLength);
    style.horizontalRule[kRuleLength] = '\0';
}

void set(char* slot, const char* text) {
    // `slot` must have 16 bytes; a text over 15 characters would be cut.
    std::snprintf(slot, 16, "%s", text);
}

}  // namespace

ScreenStyle initial_screen_style() {
    // Zeroing the struct also supplies the rule's terminator, as the memset below covers just the
    // 78 characters.
    ScreenStyle style = {};
    std::memset(style.horizontalRule, kRuleLineDrawing, kRuleLength);
    return style;
}

void load_screen_style(ScreenStyle& s, int mode) {
    // An unknown mode leaves the strings loaded earlier in place.
    if (mode < kModePlain || mode > kModeIbmColour) return;
    const bool lineDrawing = mode >= kModeIbm;
    if (lineDrawing) {
        // The closing sequence moves the cursor back two columns, from behind the "]" onto the
        // mark between the brackets.
        const char selected[] = {'\033', '[',    '1', 'm', '[', kDiamond,
                                 ']',    '\033', '[', '2', 'D', 0};
        const char chosen[] = {'\033', '[', '0', 'm', '[', kDiamond, ']', '\033', '[', '2', 'D', 0};
        set(s.markerSelected, selected);
        set(s.markerChosen, chosen);
    } else {
        set(s.markerSelected, "\033[1m[x]\033[2D");
        set(s.markerChosen, "\033[0m[x]\033[2D");
        fill_rule(s, '-');  // the line-drawing rule stays for modes 2 and 3 unless put back
    }
    set(s.markerEmpty, "\033[0m[ ]\033[2D");
    set(s.attrNormal, "\033[0m");
    set(s.attrBold, "\033[1m");
    // Emptied in every mode, so that a change from mode 3 to another leaves no background colours
    // behind.
    for (int i = 0; i < 24; ++i) s.bgColour[i][0] = '\0';
    // Each mode fills all 16 slots, so screens can print a colour without testing the mode:
    // outside mode 3, slots 0-7 reset and 8-15 give bold.
    for (int i = 0; i < 16; ++i) {
        if (mode == kModeIbmColour) {
            std::snprintf(s.fgColour[i], 16, "\033[%d;3%cm", i < 8 ? 0 : 1,
                          platform::ansi_colour_digit(i));
        } else {
            set(s.fgColour[i], i < 8 ? "\033[0m" : "\033[1m");
        }
    }
    if (mode == kModeIbmColour) {
        for (int i = 0; i < 16; ++i) {
            // Slots 0-7 pair the background with black text, slots 8-15 repeat the same
            // backgrounds with bright white text.
            std::snprintf(s.bgColour[i], 16, i < 8 ? "\033[0;30;4%cm" : "\033[1;37;4%cm",
                          platform::ansi_colour_digit(i));
        }
        set(s.bgColour[16], "\033[30m");
        // PC colour 1 lands in slot 17. Having no reset, these strings change the text colour and
        // keep the background already selected.
        for (int i = 0; i < 7; ++i) set(s.bgColour[17 + i], kPlainForeground[i]);
    }
}

void restore_line_drawing_rule(ScreenStyle& style) {
    fill_rule(style, kRuleLineDrawing);
}

}  // namespace ui
