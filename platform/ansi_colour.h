// The digit of the ANSI colour commands ("3x" foreground, "4x" background) for each of the
// PC's eight colours: black, blue, green, cyan, red, magenta, brown, white.
#pragma once

namespace platform {

// The digit for PC colour `colour` (its lowest three bits).
char ansi_colour_digit(int colour);

}  // namespace platform
