// The caller's line: the serial port of the BIOS, or what stands in for it on Linux.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class Line {
  public:
    virtual ~Line() = default;
    // False once the caller is gone (carrier dropped, end of file, hang-up signal,
    // broken pipe). It never comes back.
    virtual bool carrier() = 0;
    // A byte can be read at once.
    virtual bool data_ready() = 0;
    // The next byte (0-255) as it came, or -1 when none is waiting.
    virtual int read_byte() = 0;
    // Queues one byte for the caller; bytes leave in order, 8-bit clean.
    virtual void send(uint8_t ch) = 0;
    // Sends every queued byte.
    virtual void flush() = 0;
    // Descriptor to wait on for input, or -1.
    virtual int wait_fd() const = 0;
    // The caller's time ends `ms` from now (-1: no end known): no write waits past it (the
    // line is then lost, as the caller's time is over).
    virtual void set_time_left(int64_t ms) { (void)ms; }
    // Bytes 128-255 read are characters the caller typed (the line decodes them), not
    // noise with bit 7 set.
    virtual bool eight_bit_input() const { return false; }
};

// Opens the backend named by MIRABET_COM<port>: a device path ("/dev/ttyS0"), "stdio",
// "fd:<N>" or "tcp:<host>:<port>"; unset, the line the BBS handed over (line_choice.h,
// without a drop file's offer). On failure returns null and sets `error`.
std::unique_ptr<Line> open_line(int comPort, std::string& error);

struct LineChoice;
// Opens the line chosen by choose_line; null with the reason when there is none.
std::unique_ptr<Line> open_chosen_line(const LineChoice& choice, std::string& error);

// True when MIRABET_COM<port> names the stdio backend.
bool line_is_stdio(int comPort);

}  // namespace platform
