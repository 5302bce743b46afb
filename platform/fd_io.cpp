/*
 * Pushes whole buffers through descriptors that may be interrupted or take only part, and waits
 * for input. Both polling waits watch the hang-up wake descriptor beside the caller's own, so a
 * SIGHUP can end them, and drain it afterwards. write_all learns of the hang-up itself from
 * hangup_received(), asked again on every turn of its loop.
 */
#include "platform/fd_io.h"

#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/signals.h"

namespace platform {

int64_t monotonic_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Widened before multiplying, so a 32-bit time_t cannot overflow; 2 s and 345678901 ns give
    // 2345.
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

NonBlocking::NonBlocking(int fd) : fd_(fd) {
    flags_ = fcntl(fd, F_GETFL);
    // A descriptor already non-blocking, or whose flags cannot be read, leaves changed_ false, and
    // the destructor then touches nothing.
    if (flags_ >= 0 && !(flags_ & O_NONBLOCK)) {
        changed_ = fcntl(fd, F_SETFL, flags_ | O_NONBLOCK) == 0;
    }
}

NonBlocking::~NonBlocking() {
    if (changed_) fcntl(fd_, F_SETFL, flags_);
}

WriteResult write_all(int fd, const char* data, size_t n, bool stopOnHangup) {
    while (n > 0) {
        if (stopOnHangup && hangup_received()) return WriteResult::kHangup;
        ssize_t w = write(fd, data, n);
        if (w > 0) {
            data += w;
            n -= size_t(w);
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd fds[2] = {{fd, POLLOUT, 0}, {hangup_wake_fd(), POLLIN, 0}};
            int count = stopOnHangup && fds[1].fd >= 0 ? 2 : 1;
            int r = poll(fds, nfds_t(count), -1);
            if (r < 0 && errno != EINTR) return WriteResult::kClosed;
            drain_hangup_wake();
            if (r > 0 && (fds[0].revents & (POLLERR | POLLNVAL))) return WriteResult::kClosed;
            continue;
        }
        return WriteResult::kClosed;  // EPIPE, EIO, ECONNRESET, EBADF, or a write of 0
    }
    return WriteResult::kDone;
}

int write_bytes(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t w = ::write(fd, p, size);
        if (w < 0 && errno == EINTR) continue;
        // A write of 0 sets no errno, so EIO stands for it; returning errno there could pass for
        // success.
        if (w <= 0) return w < 0 ? errno : EIO;
        p += w;
        size -= size_t(w);
    }
    return 0;
}

bool wait_readable(int fd, int ms) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {hangup_wake_fd(), POLLIN, 0}};
    nfds_t count = fds[1].fd >= 0 ? 2 : 1;
    int r = poll(fds, count, ms);
    drain_hangup_wake();
    if (r <= 0) return false;
    // The wake descriptor alone can make r positive, so the caller's own revents decide.
    return (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

}  // namespace platform
