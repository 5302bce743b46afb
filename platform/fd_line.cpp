// The caller's line on descriptors (reading ahead, the carrier, sending in order), and the
// backends MIRABET_COM<port> or the BBS's hand-over name for a port.
#include "platform/fd_line.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/decimal.h"
#include "platform/fd_io.h"
#include "platform/line_choice.h"
#include "platform/line_settings.h"
#include "platform/raw_mode.h"
#include "platform/signals.h"

namespace platform {

namespace {

constexpr size_t kReadChunk = 4096;


std::string env_name(int comPort) {
    return "MIRABET_COM" + std::to_string(comPort);
}

}  // namespace

struct FdLine::Modes {
    RawMode in;
    RawMode out;
    Modes(int inFd, int outFd) : in(inFd), out(outFd) {}
};

FdLine::FdLine(const FdLineOptions& options)
    : options_(options), unread_(options.stallMs) {
    install_signal_handlers();
    // What the caller has not read yet: a terminal's or a socket's output queue, or what a
    // pipe holds. Nothing else (a file) is ever counted as waiting.
    struct stat st;
    if (fstat(options_.outFd, &st) == 0) {
        if (S_ISFIFO(st.st_mode)) {
            queueLook_ = QueueLook::kPipe;
        } else if (S_ISSOCK(st.st_mode) || isatty(options_.outFd)) {
            queueLook_ = QueueLook::kOutQueue;
        }
    }
    modes_ = std::make_unique<Modes>(options_.inFd, options_.outFd);
    if (options_.telnet) telnet_.start(output_);
}

FdLine::~FdLine() {
    flush();
    modes_.reset();
    if (options_.ownsFds) {
        close(options_.inFd);
        if (options_.outFd != options_.inFd) close(options_.outFd);
    }
}

void FdLine::mark_lost() {
    lost_ = true;
    output_.clear();
}

bool FdLine::fill() {
    if (lost_) return false;
    pollfd p{options_.inFd, POLLIN, 0};
    int r = poll(&p, 1, 0);
    if (r <= 0) return false;
    if (p.revents & POLLNVAL) {
        mark_lost();
        return false;
    }
    if (readPos_ == input_.size()) {
        input_.clear();
        readPos_ = 0;
    }
    uint8_t buf[kReadChunk];
    ssize_t n = read(options_.inFd, buf, sizeof buf);
    if (n > 0) {
        take(buf, size_t(n));
        return has_buffered_input();
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return false;
    mark_lost();  // end of file, EIO, ECONNRESET and the like: the caller is gone
    return false;
}

void FdLine::take(const uint8_t* bytes, size_t n) {
    if (options_.telnet) {
        decoded_.clear();
        telnet_.receive(bytes, n, decoded_, output_);  // answers leave at the next flush
        bytes = reinterpret_cast<const uint8_t*>(decoded_.data());
        n = decoded_.size();
    }
    const size_t before = input_.size();
    if (!options_.utf8) {
        input_.append(reinterpret_cast<const char*>(bytes), n);
    } else {
        for (size_t i = 0; i < n; ++i) {
            int b = utf8_.push(bytes[i]);
            if (b >= 0) input_ += char(b);
        }
    }
    // A key (not a telnet keep-alive): the caller is there.
    if (input_.size() > before) unread_.caller_typed(monotonic_ms());
}

bool FdLine::carrier() {
    if (lost_) return false;
    if (hangup_received()) {
        mark_lost();
        return false;
    }
    if (probed_) return true;
    probed_ = true;
    if (options_.modemLines) {
        int bits = 0;
        if (ioctl(options_.inFd, TIOCMGET, &bits) == 0 && !(bits & TIOCM_CD)) {
            mark_lost();
            return false;
        }
    }
    // An end of file shows only when read: look now, keeping what comes in.
    if (!has_buffered_input()) fill();
    return !lost_;
}

bool FdLine::data_ready() {
    if (has_buffered_input()) return true;
    return fill();
}

int FdLine::read_byte() {
    if (!has_buffered_input() && !fill()) return -1;
    return uint8_t(input_[readPos_++]);
}

void FdLine::send(uint8_t ch) {
    if (lost_) return;
    if (!options_.utf8) {
        if (options_.telnet) {
            telnet_.encode(ch, output_);
        } else {
            output_ += char(ch);
        }
        return;
    }
    if (!options_.telnet) {
        cp437_append_utf8(ch, output_);
        return;
    }
    std::string glyph;  // no byte 255 in UTF-8, but a CR still gets its NUL
    cp437_append_utf8(ch, glyph);
    for (char c : glyph) telnet_.encode(uint8_t(c), output_);
}

void FdLine::flush() {
    probed_ = false;
    if (options_.telnet && !lost_) telnet_.finish(output_);
    if (lost_ || output_.empty()) return;
    if (hangup_received()) {
        mark_lost();
        return;
    }
    // A caller who leaves the output unread (a dead client that never acknowledges, one who
    // reads a trickle) is gone: once lost, nothing more is written or waited on.
    const bool written = write_queued();
    output_.clear();
    if (!written) mark_lost();
}

int64_t FdLine::queued(size_t pending) const {
    int n = 0;
    switch (queueLook_) {
        case QueueLook::kOutQueue:
            if (ioctl(options_.outFd, TIOCOUTQ, &n) != 0) n = 0;
            break;
        case QueueLook::kPipe:
            if (ioctl(options_.outFd, FIONREAD, &n) != 0) n = 0;
            break;
        case QueueLook::kNone:
            break;
    }
    return int64_t(pending) + (n > 0 ? n : 0);
}

bool FdLine::write_queued() {
    const int fd = options_.outFd;
    NonBlocking nonBlocking(fd);
    size_t done = 0;
    while (done < output_.size()) {
        if (hangup_received()) return false;
        unread_.observe(monotonic_ms(), queued(output_.size() - done));
        ssize_t w = write(fd, output_.data() + done, output_.size() - done);
        if (w > 0) {
            done += size_t(w);
            unread_.wrote(monotonic_ms(), queued(output_.size() - done));
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const int64_t now = monotonic_ms();
            if (unread_.exhausted(now)) return false;
            if (timeEnd_ >= 0 && now >= timeEnd_) return false;
            int64_t timeout = unread_.look_ms();
            const int64_t left = unread_.ms_left(now);
            if (left >= 0 && left < timeout) timeout = left;
            if (timeEnd_ >= 0 && timeEnd_ - now < timeout) timeout = timeEnd_ - now;
            pollfd fds[2] = {{fd, POLLOUT, 0}, {hangup_wake_fd(), POLLIN, 0}};
            int r = poll(fds, nfds_t(fds[1].fd >= 0 ? 2 : 1), int(timeout));
            if (r < 0 && errno != EINTR) return false;
            drain_hangup_wake();
            if (r > 0 && (fds[0].revents & (POLLERR | POLLNVAL))) return false;
            continue;
        }
        return false;  // EPIPE, EIO, ECONNRESET, EBADF, or a write of 0
    }
    return true;
}

void FdLine::set_time_left(int64_t ms) {
    timeEnd_ = ms < 0 ? -1 : monotonic_ms() + ms;
}

void FdLine::watch_unread() {
    if (lost_ || !unread_.waiting()) return;
    const int64_t now = monotonic_ms();
    unread_.observe(now, queued(output_.size()));
    if (unread_.exhausted(now)) mark_lost();
}

int FdLine::unread_look_ms() const {
    if (lost_ || !unread_.waiting()) return -1;
    const int64_t left = unread_.ms_left(monotonic_ms());
    return int(left < unread_.look_ms() ? left : unread_.look_ms());
}

int FdLine::wait_fd() const {
    return lost_ ? -1 : options_.inFd;
}

namespace {

// The line on `fd` with the telnet and character-set settings; null with `error` set
// when a setting holds a value it does not take.
std::unique_ptr<Line> make_line(FdLineOptions o, std::string& error) {
    LineSettings settings;
    if (!choose_line_settings(o.inFd, settings, error)) {
        if (o.ownsFds) close(o.inFd);
        return nullptr;
    }
    o.telnet = settings.telnet;
    o.utf8 = settings.utf8;
    return std::make_unique<FdLine>(o);
}

}  // namespace

std::unique_ptr<Line> open_device_line(const std::string& path, std::string& error) {
    int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        error = path + ": " + std::strerror(err);
        // A serial port is opened by its group (dialout on Debian): the door's user joins it.
        struct stat st;
        if (err == EACCES && ::stat(path.c_str(), &st) == 0 &&
            (st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP)) {
            const struct group* gr = ::getgrgid(st.st_gid);
            const struct passwd* pw = ::getpwuid(::geteuid());
            if (gr != nullptr && pw != nullptr && st.st_gid != 0)
                error += std::string(" (group ") + gr->gr_name + "): the door's user joins it: " +
                         "usermod -a -G " + gr->gr_name + " " + pw->pw_name +
                         ", then the BBS is started again";
        }
        return nullptr;
    }
    FdLineOptions o;
    o.inFd = o.outFd = fd;
    o.ownsFds = true;
    o.modemLines = isatty(fd) != 0;
    return make_line(o, error);
}

std::unique_ptr<Line> open_tcp_line(const std::string& host, const std::string& port,
                                    std::string& error) {
    FdLineOptions o;
    o.inFd = o.outFd = connect_tcp_port(host, port, error);
    if (o.inFd < 0) return nullptr;
    o.ownsFds = true;
    return make_line(o, error);
}

bool line_is_stdio(int comPort) {
    const char* v = std::getenv(env_name(comPort).c_str());
    return v == nullptr || std::strcmp(v, "stdio") == 0;
}

std::unique_ptr<Line> open_line(int comPort, std::string& error) {
    return open_chosen_line(choose_line(comPort, LineOffer{}), error);
}

std::unique_ptr<Line> open_chosen_line(const LineChoice& choice, std::string& error) {
    FdLineOptions o;
    switch (choice.kind) {
        case LineKind::kStdio:
            o.inFd = STDIN_FILENO;
            o.outFd = STDOUT_FILENO;
            return make_line(o, error);
        case LineKind::kSocket:
            o.inFd = o.outFd = choice.fd;
            return make_line(o, error);
        case LineKind::kDevice:
            return open_device_line(choice.device, error);
        case LineKind::kTcp:
            return open_tcp_line(choice.host, choice.port, error);
        case LineKind::kNone:
            break;
    }
    error = choice.reason;
    return nullptr;
}

}  // namespace platform
