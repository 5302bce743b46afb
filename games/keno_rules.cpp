// Keno's ticket, drawing and pay table.
#include "games/keno_rules.h"

#include <cstdio>

namespace games {

const int32_t kKenoPays[kKenoPicks + 1] = {0, 0, 0, 3, 100, 1000, 10000};

int32_t keno_payout(int hits) {
    return hits >= 0 && hits <= kKenoPicks ? kKenoPays[hits] : 0;
}

const char* keno_ticket_refusal(int32_t money) {
    return money < kKenoTicket ? "Desolee, Vous n'avez pas assez d'argents.\a" : nullptr;
}

std::string keno_message(int hits, int32_t payout) {
    char message[80];
    if (payout > 0) {
        std::snprintf(message, sizeof message, "Vous en avez %d sur 6.  Bravo!, Vous Gagner $%ld!",
                      hits, long(payout));
    } else {
        std::snprintf(message, sizeof message, "Vous en avez %d sur 6.  Desoler, Vous Perder!",
                      hits);
    }
    return message;
}

bool KenoTicket::toggle(int index) {
    marked[index] = !marked[index];
    count = int16_t(count + (marked[index] ? 1 : -1));
    return marked[index];
}

int16_t keno_draw_number(bool drawn[kKenoNumbers], const RandomSource& draw) {
    for (;;) {
        int g = draw() & 127;
        if (g >= kKenoNumbers || drawn[g]) continue;
        drawn[g] = true;
        return static_cast<int16_t>(g);
    }
}

}  // namespace games
