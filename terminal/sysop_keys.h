// The sysop's function keys on the local console while a remote caller plays, and chat.
#pragma once

#include <cstdint>

namespace terminal {

// Acts on a local key (scan code high, character low) with a remote caller. Returns 0
// when the key was a sysop key, else the character code AND 7Fh.
int16_t handle_sysop_key(uint16_t key);
// The next local key: its character (0-127) in a local game; with a remote caller the key
// acted on as above (0 for a sysop key); 0 without a local console.
int16_t read_local_key();
int16_t sysop_chat();

}  // namespace terminal
