// Little-endian integers in byte buffers, the order of every file the door reads and
// writes, whatever the machine's own order. Signed values are two's complement.
#pragma once

#include <cstdint>

namespace platform {

int16_t le_get16(const uint8_t* p);
int32_t le_get32(const uint8_t* p);
void le_put16(uint8_t* p, int16_t v);
void le_put32(uint8_t* p, int32_t v);

}  // namespace platform
