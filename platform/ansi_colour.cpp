/*
 * Swaps the red and blue bits of a PC colour: 1 gives '4'.
 */
#include "platform/ansi_colour.h"

namespace platform {

namespace {

constexpr char kAnsiColourDigits[8] = {'0', '4', '2', '6', '1', '5', '3', '7'};

}  // namespace

char ansi_colour_digit(int colour) {
    return kAnsiColourDigits[colour & 7];
}

}  // namespace platform
