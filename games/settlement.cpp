// The money after a settlement.
#include "games/settlement.h"

#include <cstdint>

namespace games {

int32_t money_after(int32_t money, int32_t change) {
    int64_t sum = int64_t(money) + change;
    if (sum > INT32_MAX) sum = INT32_MAX;
    if (sum < INT32_MIN) sum = INT32_MIN;
    return int32_t(sum);
}

}  // namespace games
