#include "platform/sysop_report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/dos_file.h"
#include "platform/host.h"

namespace platform {

namespace {

const char* reportIdent = "mirabet";
bool logOpened = false;
bool reportAlwaysOnStderr = false;

struct FileId {
    dev_t dev;
    ino_t ino;
};

bool id_of_fd(int fd, FileId& id) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return false;
    id = {st.st_dev, st.st_ino};
    return true;
}

bool id_of_path(const char* path, FileId& id) {
    struct stat st;
    if (::stat(path, &st) != 0) return false;
    id = {st.st_dev, st.st_ino};
    return true;
}

bool same(const FileId& a, const FileId& b) {
    return a.dev == b.dev && a.ino == b.ino;
}

// The file a line or console setting names: "fd:<N>" a descriptor, anything but "stdio"
// a device path (stdio is standard input and output, compared anyway).
bool id_of_setting(const char* value, FileId& id) {
    if (value == nullptr || value[0] == '\0' || std::strcmp(value, "stdio") == 0) return false;
    if (std::strncmp(value, "fd:", 3) == 0) {
        char* end = nullptr;
        long fd = std::strtol(value + 3, &end, 10);
        if (end == value + 3 || *end != '\0' || fd < 0 || fd > INT_MAX) return false;
        return id_of_fd(int(fd), id);
    }
    return id_of_path(value, id);
}

int priority_of(ReportKind kind) {
    switch (kind) {
        case ReportKind::kError:
            return LOG_ERR;
        case ReportKind::kRefusal:
            return LOG_WARNING;
        case ReportKind::kEvent:
            break;
    }
    return LOG_NOTICE;
}

}  // namespace

void set_report_ident(const char* ident, bool stderrAlways) {
    reportIdent = ident;
    reportAlwaysOnStderr = stderrAlways;
    if (logOpened) {
        ::closelog();
        logOpened = false;
    }
}

bool stderr_reaches_the_caller() {
    FileId err;
    if (!id_of_fd(STDERR_FILENO, err)) return true;
    FileId other;
    for (int fd : {STDIN_FILENO, STDOUT_FILENO}) {
        if (id_of_fd(fd, other) && same(err, other)) return true;
    }
    for (int port = 1; port <= 9; ++port) {
        char name[16];
        std::snprintf(name, sizeof name, "MIRABET_COM%d", port);
        if (id_of_setting(std::getenv(name), other) && same(err, other)) return true;
    }
    return id_of_setting(std::getenv("MIRABET_CONSOLE"), other) && same(err, other);
}

void sysop_report(ReportKind kind, const std::string& text) {
    host().report_to_sysop(kind, text);
}

void write_sysop_report(ReportKind kind, const std::string& text) {
    if (reportAlwaysOnStderr || !stderr_reaches_the_caller()) {
        std::string line = std::string(reportIdent) + ": " + text + "\n";
        size_t done = 0;
        while (done < line.size()) {
            ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += size_t(n);
        }
    }
    if (!logOpened) {
        ::openlog(reportIdent, LOG_PID, LOG_USER);
        logOpened = true;
    }
    ::syslog(priority_of(kind), "%s", text.c_str());
}

std::string absolute_path(const std::string& dosPath) {
    std::string path = resolve_dos_path(dosPath.c_str());
    if (!path.empty() && path[0] == '/') return path;
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd) == nullptr) return path;
    std::string dir(cwd);
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir + path;
}

std::string path_error(const std::string& dosPath, int err) {
    return absolute_path(dosPath) + ": " + std::strerror(err);
}

std::string open_failure(const std::string& dosPath, int err) {
    if (err == EWOULDBLOCK) return absolute_path(dosPath) + ": held by another node writing it";
    return path_error(dosPath, err);
}

std::string read_failure(const std::string& dosPath) {
    std::string path = resolve_dos_path(dosPath.c_str());
    int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return path_error(dosPath, errno);
    ::close(fd);
    return absolute_path(dosPath);
}

std::string write_failure(const std::string& dosPath, bool replacedWhole) {
    std::string path = resolve_dos_path(dosPath.c_str());
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    const int err = errno;
    if (fd >= 0) ::close(fd);
    if (fd < 0 && err != ENOENT) return path_error(dosPath, err);
    if (fd >= 0 && !replacedWhole) return {};
    // A link's target is what is replaced, in the target's directory.
    char real[PATH_MAX];
    if (fd >= 0 && ::realpath(path.c_str(), real) != nullptr) path = real;
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    if (::access(dir.c_str(), W_OK | X_OK) == 0) return {};
    return absolute_path(dosPath) + (fd >= 0 ? " cannot be replaced: " : " cannot be created: ") +
           path_error(dir, errno);
}

std::string printable(const std::string& outside, size_t limit) {
    std::string out;
    for (size_t i = 0; i < outside.size() && i < limit; ++i) {
        unsigned char c = static_cast<unsigned char>(outside[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    if (outside.size() > limit) out += "...";
    return out;
}

}  // namespace platform
