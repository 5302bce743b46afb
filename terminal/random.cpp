#include "terminal/random.h"

#include "terminal/terminal_state.h"

namespace terminal {

void seed_random(uint32_t seed) {
    terminal_state().randomState = seed;
}

int random_next() {
    uint32_t& s = terminal_state().randomState;
    s = s * 214013u + 2531011u;
    return int((s >> 16) & 32767u);
}

}  // namespace terminal
