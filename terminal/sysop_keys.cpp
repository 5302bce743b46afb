// Interim pass-through: replaced by the sysop's keys and chat.
#include "terminal/sysop_keys.h"

#include "platform/console.h"

int16_t chatActive = 0;

int16_t handle_sysop_key(uint16_t key) { return int16_t(platform::key_char(key) & 0x7F); }

int16_t sysop_chat() { return 0; }
