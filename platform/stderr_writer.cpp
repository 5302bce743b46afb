#include "platform/stderr_writer.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/dos_file.h"

namespace platform {

namespace {

static_assert(kStderrLineLimit <= PIPE_BUF, "a report line must reach a pipe whole or not at all");

enum class Sink { kClosed, kSocket, kPipe, kFile, kOther };

struct StderrState {
    FileHandle own;       // the pipe's description of our own, non-blocking
    dev_t ownDev = 0;     // the pipe it belongs to
    ino_t ownIno = 0;
    bool ownTried = false;
    bool cut = false;     // the last line went out in part: the next starts a line anew
    size_t dropped = 0;   // lines dropped since the start
    size_t unsaid = 0;    // of them, not yet said
};

StderrState& state() {
    static StderrState s;
    return s;
}

Sink sink_of_stderr(struct stat& st) {
    if (::fstat(STDERR_FILENO, &st) != 0) return Sink::kClosed;
    if (S_ISSOCK(st.st_mode)) return Sink::kSocket;
    if (S_ISFIFO(st.st_mode)) return Sink::kPipe;
    if (S_ISREG(st.st_mode)) return Sink::kFile;
    return Sink::kOther;
}

// The pipe of standard error opened anew, non-blocking: a description of this process's
// own, so the BBS's description keeps its flags. -1 where it cannot be had (no /proc).
int own_pipe_description(const struct stat& st) {
    StderrState& s = state();
    if (s.ownTried && s.ownDev == st.st_dev && s.ownIno == st.st_ino) return s.own.fd();
    s.ownTried = true;
    s.ownDev = st.st_dev;
    s.ownIno = st.st_ino;
    s.own = FileHandle(::open("/proc/self/fd/2", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    return s.own.fd();
}

// One attempt that never waits: the bytes taken (0 when none could go).
size_t write_once(const char* data, size_t n) {
    struct stat st;
    const Sink sink = sink_of_stderr(st);
    for (;;) {
        ssize_t w = -1;
        switch (sink) {
            case Sink::kClosed:
                return 0;
            case Sink::kSocket:
                w = ::send(STDERR_FILENO, data, n, MSG_DONTWAIT | MSG_NOSIGNAL);
                break;
            case Sink::kFile:
                w = ::write(STDERR_FILENO, data, n);
                break;
            case Sink::kPipe:
                if (int fd = own_pipe_description(st); fd >= 0) {
                    w = ::write(fd, data, n);
                    break;
                }
                [[fallthrough]];
            case Sink::kOther: {
                pollfd p{STDERR_FILENO, POLLOUT, 0};
                if (::poll(&p, 1, 0) != 1 || (p.revents & (POLLERR | POLLHUP | POLLNVAL)) ||
                    !(p.revents & POLLOUT)) {
                    return 0;
                }
                w = ::write(STDERR_FILENO, data, n < PIPE_BUF ? n : PIPE_BUF);
                break;
            }
        }
        if (w > 0) return size_t(w);
        if (w < 0 && errno == EINTR) continue;
        return 0;  // EAGAIN: nobody reads; EPIPE, EBADF and the like: nobody can
    }
}

// Writes the bytes if they go at once: a part taken is finished only while the rest is
// taken at once too. The bytes taken.
size_t write_now(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const size_t w = write_once(bytes.data() + done, bytes.size() - done);
        if (w == 0) break;
        done += w;
    }
    return done;
}

// One line, or nothing of it: true when it went whole.
bool put_line(const std::string& line) {
    StderrState& s = state();
    const size_t taken = write_now(line);
    if (taken > 0) s.cut = taken < line.size();
    return taken == line.size();
}

void drop_line() {
    ++state().dropped;
    ++state().unsaid;
}

}  // namespace

bool write_stderr_without_waiting(const std::string& text, const char* ident) {
    StderrState& s = state();
    bool whole = true;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        start = end == std::string::npos ? text.size() : end + 1;
        if (line.size() + 1 > kStderrLineLimit) line = line.substr(0, kStderrLineLimit - 4) + "...";
        line += '\n';

        // What the log missed comes first, on a line of its own.
        if (s.cut || s.unsaid > 0) {
            std::string before = s.cut ? "\n" : "";
            if (s.unsaid > 0) {
                char said[160];
                std::snprintf(said, sizeof said,
                              "%s: %zu line%s of this report %s dropped: standard error took "
                              "nothing more\n",
                              ident, s.unsaid, s.unsaid == 1 ? "" : "s",
                              s.unsaid == 1 ? "was" : "were");
                before += said;
            }
            if (!put_line(before)) {
                drop_line();
                whole = false;
                continue;
            }
            s.unsaid = 0;
        }
        if (!put_line(line)) {
            drop_line();
            whole = false;
        }
    }
    return whole;
}

size_t stderr_lines_dropped() {
    return state().dropped;
}

}  // namespace platform
