// The sysop's function keys on the local console while a remote caller plays, and chat.
#pragma once

#include <cstdint>

// Acts on a local key (scan code high, character low) with a remote caller. Returns 0
// when the key was a sysop key, else the character code AND 7Fh.
int16_t handle_sysop_key(uint16_t key);
int16_t sysop_chat();

extern int16_t chatActive;
