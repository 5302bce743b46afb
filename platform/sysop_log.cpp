#include "platform/sysop_log.h"

#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/stderr_writer.h"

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

void write_sysop_report(ReportKind kind, const std::string& text) {
    if (reportAlwaysOnStderr || !stderr_reaches_the_caller()) {
        // Dropped rather than waited on when nobody reads it: the system log has it all.
        write_stderr_without_waiting(std::string(reportIdent) + ": " + text + "\n", reportIdent);
    }
    if (!logOpened) {
        ::openlog(reportIdent, LOG_PID, LOG_USER);
        logOpened = true;
    }
    ::syslog(priority_of(kind), "%s", text.c_str());
}

}  // namespace platform
