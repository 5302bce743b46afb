// Real descriptors for the tests of the Linux backends: pseudo-terminals, pipes, and a
// child process for what touches process-wide state (signals, standard input and output).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace platform_test {

// A descriptor closed when it goes away.
class Fd {
  public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(Fd&& o) noexcept : fd_(o.release()) {}
    Fd& operator=(Fd&& o) noexcept {
        reset(o.release());
        return *this;
    }
    int get() const { return fd_; }
    int release() {
        int f = fd_;
        fd_ = -1;
        return f;
    }
    void reset(int fd = -1) {
        if (fd_ >= 0) close(fd_);
        fd_ = fd;
    }

  private:
    int fd_ = -1;
};

struct Pty {
    Fd master;
    Fd slave;
    std::string path;
};

inline Pty open_pty() {
    Pty p;
    p.master.reset(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (p.master.get() < 0 || grantpt(p.master.get()) != 0 || unlockpt(p.master.get()) != 0) {
        std::abort();
    }
    p.path = ptsname(p.master.get());
    p.slave.reset(open(p.path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (p.slave.get() < 0) std::abort();
    return p;
}

inline bool canonical(int fd) {
    termios t{};
    tcgetattr(fd, &t);
    return (t.c_lflag & ICANON) != 0;
}

// Everything that arrives on `fd` until it has been quiet for `quietMs`.
inline std::string drain(int fd, int quietMs = 30) {
    std::string s;
    char buf[4096];
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, quietMs) > 0) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        s.append(buf, size_t(n));
    }
    return s;
}

inline void write_str(int fd, const std::string& s) {
    if (write(fd, s.data(), s.size()) != ssize_t(s.size())) std::abort();
}

inline long elapsed_ms(std::chrono::steady_clock::time_point since) {
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - since)
                    .count());
}

// Runs `body` in a child process with standard input from /dev/null and returns its exit
// status (the child's result, or 100 + signal number when a signal ended it). `ready`,
// when given, runs in the parent once the child has called the notify function it gets.
inline int run_in_child(const std::function<int(const std::function<void()>& notify)>& body,
                        const std::function<void(pid_t)>& ready = nullptr) {
    int sync[2];
    if (pipe(sync) != 0) std::abort();
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        close(sync[0]);
        int devnull = open("/dev/null", O_RDONLY);
        dup2(devnull, STDIN_FILENO);
        auto notify = [&] {
            char b = 1;
            if (write(sync[1], &b, 1) != 1) _exit(99);
        };
        int r = body(notify);
        std::fflush(nullptr);
        _exit(r);
    }
    close(sync[1]);
    if (ready) {
        char b;
        if (read(sync[0], &b, 1) == 1) ready(pid);
    }
    close(sync[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) return 100 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

}  // namespace platform_test

// In a child's body: fails the child with the line number.
#define CHILD_CHECK(cond)                                                   \
    do {                                                                    \
        if (!(cond)) {                                                      \
            std::fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #cond); \
            return 1;                                                       \
        }                                                                   \
    } while (0)
