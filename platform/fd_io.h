// Writing a whole buffer to a descriptor that may be non-blocking, may be interrupted and
// may take the bytes a few at a time.
#pragma once

#include <cstddef>

namespace platform {

enum class WriteResult {
    kDone,     // every byte went out
    kClosed,   // the other side is gone (EPIPE, EIO, ECONNRESET, ...)
    kHangup,   // a SIGHUP came while the bytes waited (only when asked to stop on it)
    kStalled,  // the descriptor took nothing for `stallMs` (the reader has stopped reading)
};

// Writes `n` bytes. When the descriptor cannot take more it waits in poll for it to become
// writable, never spinning. With `stopOnHangup` a SIGHUP ends the attempt. With `stallMs`
// at 0 or more, no write call blocks (the descriptor is used non-blocking for the moment of
// the call), and the attempt ends once the descriptor has taken nothing for that long.
WriteResult write_all(int fd, const char* data, size_t n, bool stopOnHangup, int stallMs = -1);

// Waits up to `ms` milliseconds (-1 without limit) for `fd` to become readable; a SIGHUP
// ends the wait early. True when `fd` is readable (or has hung up).
bool wait_readable(int fd, int ms);

}  // namespace platform
