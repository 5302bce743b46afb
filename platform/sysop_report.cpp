#include "platform/sysop_report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/dos_file.h"
#include "platform/host.h"

namespace platform {

void sysop_report(ReportKind kind, const std::string& text) {
    host().report_to_sysop(kind, text);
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
