// Where a key comes from: the sysop's local keyboard or the caller's line, polled without
// waiting, and the wait until one of them may have something.
#pragma once

#include <cstdint>

namespace terminal {

int16_t local_key_waiting();
int16_t poll_key_source();  // 1 local key, 2 line byte, 0 nothing
// The sysop's console was there and has gone away (its terminal closed).
bool local_console_gone();
// The next local key as the keyboard gave it (scan code high, character low); false when
// there is no local console.
bool read_raw_local_key(uint16_t& key);

// Blocks until a key source may have something, or the next clock second at the latest.
// The key waits use it; so do loops that poll poll_key_source themselves.
void wait_for_key_source();

}  // namespace terminal
