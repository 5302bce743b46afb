#include "terminal/random.h"

uint32_t randomState = 1;

void seed_random(uint32_t seed) {
    randomState = seed;
}

int random_next() {
    randomState = randomState * 214013u + 2531011u;
    return int((randomState >> 16) & 32767u);
}
