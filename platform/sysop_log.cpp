#include "platform/sysop_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/stderr_writer.h"

namespace platform {

namespace {

const char* reportIdent = "mirabet";
bool logOpened = false;
bool reportAlwaysOnStderr = false;
int callerLineFd = -1;
std::string reportFile;
bool reportFileOwnOnly = false;  // no link, only a plain file of this user's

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

// The whole of `text` written to `fd`; false when a write fails.
bool write_all(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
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
    if (callerLineFd >= 0 && id_of_fd(callerLineFd, other) && same(err, other)) return true;
    for (int port = 1; port <= 9; ++port) {
        char name[16];
        std::snprintf(name, sizeof name, "MIRABET_COM%d", port);
        if (id_of_setting(std::getenv(name), other) && same(err, other)) return true;
    }
    const char* socketFd = std::getenv("DOOR_SOCKET_FD");
    if (socketFd != nullptr && socketFd[0] != '\0') {
        const std::string setting = std::string("fd:") + socketFd;
        if (id_of_setting(setting.c_str(), other) && same(err, other)) return true;
    }
    return id_of_setting(std::getenv("MIRABET_CONSOLE"), other) && same(err, other);
}

void set_caller_line_fd(int fd) {
    callerLineFd = fd;
}

void set_report_file(const std::string& path) {
    reportFile = path;
}

void keep_report_file_to_own_file() {
    reportFileOwnOnly = true;
}

bool append_to_report_file(const std::string& text, std::string& failure) {
    if (reportFile.empty()) return true;
    const int fd = ::open(reportFile.c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK |
                              (reportFileOwnOnly ? O_NOFOLLOW : 0),
                          0644);
    if (fd < 0) {
        failure = std::strerror(errno);
        return false;
    }
    struct stat st;
    if (reportFileOwnOnly && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
                              st.st_uid != ::geteuid() || st.st_nlink != 1)) {
        ::close(fd);
        failure = "not this user's own plain file";
        return false;
    }
    const bool written = write_all(fd, text);
    const int err = errno;
    ::close(fd);
    if (!written) failure = std::strerror(err);
    return written;
}

std::string report_file_stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char date[32] = "";
    if (::localtime_r(&now, &local) != nullptr)
        std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(date) + " " + reportIdent + "[" + std::to_string(::getpid()) + "]";
}

void write_system_log(ReportKind kind, const std::string& text) {
    if (!logOpened) {
        ::openlog(reportIdent, LOG_PID, LOG_USER);
        logOpened = true;
    }
    ::syslog(priority_of(kind), "%s", text.c_str());
}

bool system_log_is_there() {
    struct stat st;
    return ::stat("/dev/log", &st) == 0 && S_ISSOCK(st.st_mode);
}

void write_sysop_report(ReportKind kind, const std::string& text) {
    if (reportAlwaysOnStderr || !stderr_reaches_the_caller()) {
        // Dropped rather than waited on when nobody reads it: the system log has it all.
        write_stderr_without_waiting(std::string(reportIdent) + ": " + text + "\n", reportIdent);
    }
    write_system_log(kind, text);
    std::string failure;
    append_to_report_file(report_file_stamp() + ": " + text + "\n", failure);
}

}  // namespace platform
