#include "platform/clock.h"

namespace platform {

int ms_to_next_second(const LocalTime& t) {
    int ms = (100 - t.hundredths) * 10;
    return ms < 1 ? 1 : ms;
}

}  // namespace platform
