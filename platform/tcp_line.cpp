// The caller's line as a TCP connection the door makes itself, for a BBS that listens on a
// local port for its door to connect back to.
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/fd_line.h"

namespace platform {

namespace {

constexpr int kConnectTimeoutMs = 10000;

// Connects `fd` (non-blocking) within the timeout; 0 or an errno value.
int connect_within(int fd, const sockaddr* address, socklen_t length) {
    if (connect(fd, address, length) == 0) return 0;
    if (errno != EINPROGRESS && errno != EINTR) return errno;
    pollfd p{fd, POLLOUT, 0};
    int r;
    do {
        r = poll(&p, 1, kConnectTimeoutMs);
    } while (r < 0 && errno == EINTR);
    if (r == 0) return ETIMEDOUT;
    if (r < 0) return errno;
    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return errno;
    return error;
}

}  // namespace

int connect_tcp_port(const std::string& host, const std::string& port, std::string& error) {
    const std::string where = "tcp:" + host + ":" + port;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const int lookup = getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
    if (lookup != 0) {
        error = where + ": " + gai_strerror(lookup);
        return -1;
    }
    int fd = socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                    found->ai_protocol);
    int failure = fd < 0 ? errno : connect_within(fd, found->ai_addr, found->ai_addrlen);
    freeaddrinfo(found);
    if (failure != 0) {
        if (fd >= 0) close(fd);
        error = where + ": " + std::strerror(failure);
        return -1;
    }
    int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

}  // namespace platform
