// Turns the bytes a terminal sends for keys into PC keys (scan code high, character low).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace platform {

class KeyDecoder {
public:
    // Takes the bytes of one read. Complete keys become available at once; an escape
    // sequence cut short stays pending until more bytes come or `timeout()` is called.
    void feed(const uint8_t* data, size_t n);
    // No more bytes came after a pending ESC: a lone ESC is the Escape key, an unfinished
    // sequence is dropped.
    void timeout();
    // An ESC or part of a sequence waits for its end.
    bool pending() const { return !partial_.empty(); }

    bool has_key() const { return !keys_.empty(); }
    uint16_t next_key();

private:
    void take(uint8_t b);
    void finish_sequence();

    std::string partial_;  // the escape sequence being collected
    std::deque<uint16_t> keys_;
};

}  // namespace platform
