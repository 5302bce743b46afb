// The serial port layer: the caller's line for the program.
#pragma once

#include <cstdint>

namespace terminal {

// 1 when the caller is gone. In local play the console is the line: 1 once its terminal
// has gone away or the program was told to end by a signal.
int16_t carrier_lost();
int16_t serial_data_ready();  // 2 when a byte waits; 0 otherwise and in local mode
int16_t serial_read_char();   // next byte with bit 7 cleared (kept where the line decodes
                              // UTF-8); DEL comes as backspace
int16_t serial_send(int ch);  // 0, or -1 when the carrier is lost
// The caller's time ends `seconds` from now: no write to the line waits past it.
void serial_time_left(int64_t seconds);

}  // namespace terminal
