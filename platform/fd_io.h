// Writing a whole buffer to a descriptor that may be non-blocking, may be interrupted and
// may take the bytes a few at a time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Milliseconds of the monotonic clock.
int64_t monotonic_ms();

// A descriptor made non-blocking for the life of the object, and put back as it was. The
// descriptor may be shared with the BBS that started the door, so the change lasts only for
// the moment of one write.
class NonBlocking {
  public:
    explicit NonBlocking(int fd);
    ~NonBlocking();
    NonBlocking(const NonBlocking&) = delete;
    NonBlocking& operator=(const NonBlocking&) = delete;

  private:
    int fd_;
    int flags_ = -1;
    bool changed_ = false;
};

enum class WriteResult {
    kDone,     // every byte went out
    kClosed,   // the other side is gone (EPIPE, EIO, ECONNRESET, ...)
    kHangup,   // a SIGHUP came while the bytes waited (only when asked to stop on it)
};

// Writes `n` bytes. When the descriptor cannot take more it waits in poll for it to become
// writable, never spinning. With `stopOnHangup` a SIGHUP ends the attempt.
WriteResult write_all(int fd, const char* data, size_t n, bool stopOnHangup);

// Writes all `size` bytes to a file on a blocking descriptor, again after an interruption;
// 0, or the errno of the write that failed (EIO for a write that took nothing).
int write_bytes(int fd, const void* data, size_t size);

// Waits up to `ms` milliseconds (-1 without limit) for `fd` to become readable; a SIGHUP
// ends the wait early. True when `fd` is readable (or has hung up).
bool wait_readable(int fd, int ms);

}  // namespace platform
