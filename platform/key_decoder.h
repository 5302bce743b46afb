// Turns the bytes a terminal sends for keys into PC keys (scan code high, character low).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace platform {

class KeyDecoder {
  public:
    // With `utf8` the terminal sends characters beyond ASCII in UTF-8: they become the
    // CP437 character code that shows them (the key of a PC keyboard), or are dropped.
    explicit KeyDecoder(bool utf8 = false) : utf8_(utf8) {}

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
    void take_utf8(uint8_t b);
    void finish_sequence();

    bool utf8_;
    std::string multibyte_;  // the UTF-8 character being collected
    size_t multibyteLength_ = 0;

    std::string partial_;  // the escape sequence being collected
    std::deque<uint16_t> keys_;
};

}  // namespace platform
