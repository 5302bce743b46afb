// What a turn of a game comes to, on plain values: the change to the player's money and
// the message shown; and the money after a change.
#pragma once

#include <cstdint>

namespace games {

struct Settlement {
    int32_t change;       // added to the player's money; negative for a loss
    const char* message;  // shown on the message line
};

// `money` plus `change`. A sum beyond the 32-bit range stops at its bound: a record given
// nearly 2^31 dollars in the editor must not wrap round to a debt on the next win.
int32_t money_after(int32_t money, int32_t change);

}  // namespace games
