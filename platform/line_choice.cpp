#include "platform/line_choice.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/ascii.h"
#include "platform/decimal.h"

namespace platform {

namespace {

constexpr long long kLargestFd = 1 << 30;

std::string env_name(int comPort) {
    return "MIRABET_COM" + std::to_string(comPort);
}

// A plain decimal number without sign, at most kLargestFd; false otherwise.
bool parse_number(const std::string& text, long long& value) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    int64_t v = 0;
    if (!decimal_refusing(text, kDecimalDigits, 0, kLargestFd, v)) return false;
    value = v;
    return true;
}

const char* family_name(int family) {
    switch (family) {
        case AF_UNIX:
            return "Unix";
        case AF_INET:
            return "TCP";
        case AF_INET6:
            return "TCP over IPv6";
        default:
            return "other";
    }
}

bool is_dev_null(const struct stat& st) {
    struct stat null {};
    return S_ISCHR(st.st_mode) && stat("/dev/null", &null) == 0 && st.st_rdev == null.st_rdev;
}

// Standard input and output can carry a caller: both open, and input neither /dev/null nor
// a plain file or directory. `what` says what standard input is.
bool stdio_usable(std::string& what) {
    struct stat in {};
    if (fstat(STDIN_FILENO, &in) != 0) {
        what = "standard input is not open";
        return false;
    }
    if (fcntl(STDOUT_FILENO, F_GETFD) < 0) {
        what = "standard output is not open";
        return false;
    }
    if (is_dev_null(in)) {
        what = "standard input is /dev/null";
        return false;
    }
    if (S_ISREG(in.st_mode) || S_ISDIR(in.st_mode)) {
        what = "standard input is a file";
        return false;
    }
    if (S_ISSOCK(in.st_mode)) {
        what = "standard input is a socket";
    } else if (S_ISFIFO(in.st_mode)) {
        what = "standard input is a pipe";
    } else {
        what = "standard input is a character device";
    }
    return true;
}

// "tcp:<host>:<port>", the host a numeric address (IPv6 in brackets), the port 1-65535.
bool parse_tcp(const std::string& spec, std::string& host, std::string& port) {
    if (spec.compare(0, 4, "tcp:") != 0) return false;
    const std::string rest = spec.substr(4);
    const size_t colon = rest.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    host = rest.substr(0, colon);
    port = rest.substr(colon + 1);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    long long p = 0;
    if (!parse_number(port, p) || p < 1 || p > 65535) return false;
    return !host.empty() && host.size() < 64;
}

LineChoice explicit_choice(int comPort, const std::string& spec) {
    LineChoice c;
    c.explicitChoice = true;
    c.stdinIsTerminal = isatty(STDIN_FILENO) != 0;
    const std::string setting = env_name(comPort) + "=" + spec;
    if (spec == "stdio") {
        c.kind = LineKind::kStdio;
        c.reason = setting + ": standard input and output, as the sysop set";
        return c;
    }
    if (spec.compare(0, 3, "fd:") == 0) {
        long long fd = -1;
        if (!parse_number(spec.substr(3), fd)) {
            c.reason = setting + ": not a descriptor number";
            return c;
        }
        if (fcntl(int(fd), F_GETFD) < 0) {
            c.reason = setting + ": descriptor " + std::to_string(fd) + " is not open";
            return c;
        }
        std::string what;
        c.kind = LineKind::kSocket;
        c.fd = int(fd);
        if (!is_stream_socket(c.fd, c.family, what)) c.family = 0;
        c.reason =
            setting + ": descriptor " + std::to_string(fd) + ", as the sysop set (" + what + ")";
        return c;
    }
    if (spec.compare(0, 4, "tcp:") == 0) {
        if (!parse_tcp(spec, c.host, c.port)) {
            c.reason = setting + ": not tcp:<address>:<port>";
            return c;
        }
        c.kind = LineKind::kTcp;
        c.reason =
            setting + ": a connection to " + c.host + " port " + c.port + ", as the sysop set";
        return c;
    }
    if (spec.empty() || spec[0] != '/') {
        c.reason = setting + ": not a device path, \"stdio\", \"fd:<N>\" or \"tcp:<host>:<port>\"";
        return c;
    }
    struct stat st {};
    if (stat(spec.c_str(), &st) != 0) {
        c.reason = setting + ": " + std::strerror(errno);
        return c;
    }
    c.kind = LineKind::kDevice;
    c.device = spec;
    c.reason = setting + ": the serial device " + spec + ", as the sysop set";
    return c;
}

// A handle the BBS named, as the caller's socket: true when it is one.
bool offered_socket(const char* source, long long handle, LineChoice& c) {
    const std::string name = std::string(source) + " names ";
    if (handle < 0) return false;
    if (handle <= 2) {
        c.notes.push_back(name + "descriptor " + std::to_string(handle) +
                          ", standard input or output: not taken for a socket");
        return false;
    }
    if (handle > kLargestFd) {
        c.notes.push_back(name + std::to_string(handle) + ", which is no descriptor");
        return false;
    }
    int family = 0;
    std::string what;
    if (!is_stream_socket(int(handle), family, what)) {
        c.notes.push_back(name + "descriptor " + std::to_string(handle) + ", which " + what +
                          ": passed over");
        return false;
    }
    c.kind = LineKind::kSocket;
    c.fd = int(handle);
    c.family = family;
    c.reason = name + "descriptor " + std::to_string(handle) + ", a connected " +
               family_name(family) + " socket: the caller is on it";
    return true;
}

bool door_socket_env(long long& fd, LineChoice& c) {
    const char* v = std::getenv("DOOR_SOCKET_FD");
    if (v == nullptr || *v == '\0') return false;
    if (!parse_number(v, fd)) {
        c.notes.push_back(std::string("DOOR_SOCKET_FD=") + v + " is not a descriptor number");
        return false;
    }
    return true;
}

}  // namespace

bool is_stream_socket(int fd, int& family, std::string& what) {
    family = 0;
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0) {
        what = "is not open";
        return false;
    }
    if (!S_ISSOCK(st.st_mode)) {
        what =
            S_ISCHR(st.st_mode) && isatty(fd) ? "is a terminal, not a socket" : "is not a socket";
        return false;
    }
    int type = 0;
    socklen_t length = sizeof type;
    if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_STREAM) {
        what = "is not a stream socket";
        return false;
    }
    int listening = 0;
    length = sizeof listening;
    if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &length) == 0 && listening) {
        what = "is a listening socket";
        return false;
    }
    sockaddr_storage address{};
    length = sizeof address;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        family = address.ss_family;
    sockaddr_storage peer{};
    length = sizeof peer;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 && errno == ENOTCONN) {
        what = "is a socket that is not connected";
        return false;
    }
    what = std::string("is a connected ") + family_name(family) + " socket";
    return true;
}

LineChoice choose_line(int comPort, const LineOffer& offer) {
    const char* v = std::getenv(env_name(comPort).c_str());
    if (v != nullptr) return explicit_choice(comPort, v);

    LineChoice c;
    c.stdinIsTerminal = isatty(STDIN_FILENO) != 0;
    const char* door32 = "DOOR32.SYS line 2";

    // What DOOR32.SYS line 2 names, looked at once.
    LineChoice fromLine2;
    const bool line2Socket = offer.fromDoor32 && offered_socket(door32, offer.handle, fromLine2);
    c.notes = fromLine2.notes;
    if (line2Socket) {
        fromLine2.stdinIsTerminal = c.stdinIsTerminal;
        // Synchronet writes a socket only for its socket doors.
        if (platform::ascii_begins_with(offer.bbsName.c_str(), "SYNCHRONET") ||
            !c.stdinIsTerminal) {
            if (c.stdinIsTerminal)
                fromLine2.notes.push_back(
                    "the terminal on standard input is not used: Synchronet gives a terminal "
                    "only to its stdio doors");
            return fromLine2;
        }
    }
    if (c.stdinIsTerminal) {
        c.kind = LineKind::kStdio;
        const char* tty = ttyname(STDIN_FILENO);
        c.reason = std::string("standard input is a terminal (") + (tty ? tty : "?") +
                   "): the caller is on standard input and output";
        if (line2Socket)
            c.notes.push_back("DOOR32.SYS line 2 also names socket " +
                              std::to_string(offer.handle) +
                              "; the terminal comes first (it also serves callers over SSH)");
        return c;
    }
    long long fd = -1;
    if (door_socket_env(fd, c) && offered_socket("DOOR_SOCKET_FD", fd, c)) return c;

    std::string what;
    if (stdio_usable(what)) {
        c.kind = LineKind::kStdio;
        c.reason = what + ": the caller is on standard input and output";
        if (what == "standard input is a socket") {
            std::string ignored;
            is_stream_socket(STDIN_FILENO, c.family, ignored);
        }
        return c;
    }
    c.kind = LineKind::kNone;
    c.reason = "no line for the caller: " + what;
    if (!c.notes.empty()) c.reason += ", and " + c.notes.back();
    c.reason += "; set " + env_name(comPort) + " to say which line to use";
    return c;
}

std::string describe_line(const LineChoice& choice) {
    switch (choice.kind) {
        case LineKind::kStdio:
            return choice.family != 0 ? std::string("standard input and output (a ") +
                                            family_name(choice.family) + " socket)"
                                      : std::string("standard input and output");
        case LineKind::kSocket:
            return "socket on descriptor " + std::to_string(choice.fd) +
                   (choice.family != 0 ? std::string(" (") + family_name(choice.family) + ")"
                                       : std::string());
        case LineKind::kDevice:
            return "serial device " + choice.device;
        case LineKind::kTcp:
            return "TCP connection to " + choice.host + " port " + choice.port;
        case LineKind::kNone:
            break;
    }
    return "none";
}

}  // namespace platform
