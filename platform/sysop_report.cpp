/*
 * Turns a failed open, read or write into one line with the absolute path, the system's reason
 * and, where rights refused it, the command that mends it. path_error, open_failure and
 * permission_mend work from the errno they are given, while read_failure and write_failure try the
 * path again and so tell how it stands at the moment of the call. The functions that build text
 * only return it; sysop_report is what hands a line on.
 */
#include "platform/sysop_report.h"

#include <fcntl.h>
#include <pwd.h>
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
    // Without a readable working directory the path stays relative rather than failing.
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
    // An empty name is tried as the working directory, which is also what absolute_path makes of
    // it; open would refuse "" with ENOENT.
    int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return path_error(dosPath, errno);
    ::close(fd);
    return absolute_path(dosPath);
}

namespace {

std::string user_name(uid_t uid) {
    // The record getpwuid returns may be overwritten by the next lookup, so the name is copied at
    // once: permission_mend puts two users in one sentence.
    const struct passwd* pw = ::getpwuid(uid);
    return pw != nullptr ? std::string(pw->pw_name) : "uid " + std::to_string(uid);
}

}  // namespace

std::string mode_text(unsigned mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", mode & 07777u);
    return text;
}

std::string permission_mend(const std::string& path, int err) {
    if (err != EACCES && err != EPERM) return "";
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return "";
    const std::string mode = mode_text(st.st_mode);
    const bool folder = S_ISDIR(st.st_mode);
    std::string where = absolute_path(path);
    while (where.size() > 1 && where.back() == '/') where.pop_back();
    const uid_t self = ::geteuid();
    const std::string user = user_name(self);
    if (st.st_uid == self)
        return std::string("; it is ") + user + "'s own, mode " + mode + ": chmod " +
               (folder ? "u+wx " : "u+w ") + where;
    // A casino made by another user (root, most often) is that user's throughout: the
    // working directory and what lies in it are given back whole.
    char cwd[PATH_MAX];
    std::string casino = ::getcwd(cwd, sizeof cwd) != nullptr ? std::string(cwd) : "";
    // With /opt/casino as working directory, /opt/casino/A.DAT has its last slash at 11, the
    // directory's length, and gets chown -R on the whole; /opt/casino/sub/A.DAT has it at 15 and
    // gets a chown of itself alone.
    const size_t slash = where.rfind('/');
    const bool inCasino =
        !casino.empty() && (where == casino || (slash != std::string::npos &&
                                                 where.compare(0, slash, casino) == 0 &&
                                                 slash == casino.size()));
    return "; it belongs to " + user_name(st.st_uid) + " (mode " + mode +
           ") and the door runs as " + user + ": " +
           (inCasino ? "chown -R " + user + ": " + casino : "chown " + user + ": " + where);
}

std::string write_failure(const std::string& dosPath, bool replacedWhole) {
    std::string path = resolve_dos_path(dosPath.c_str());
    // O_NONBLOCK keeps a FIFO without a reader from holding the door here, and O_NOCTTY keeps a
    // terminal from becoming its controlling one.
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    const int err = errno;
    if (fd >= 0) ::close(fd);
    if (fd < 0 && err != ENOENT) return path_error(dosPath, err) + permission_mend(path, err);
    if (fd >= 0 && !replacedWhole) return {};
    // A link's target is what is replaced, in the target's directory.
    char real[PATH_MAX];
    if (fd >= 0 && ::realpath(path.c_str(), real) != nullptr) path = real;
    const size_t slash = path.rfind('/');
    // The slash is kept so that a file in the root yields "/" and not an empty name.
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    if (::access(dir.c_str(), W_OK | X_OK) == 0) return {};
    // Saved before the calls that build the text can change errno.
    const int dirErr = errno;
    return absolute_path(dosPath) + (fd >= 0 ? " cannot be replaced: " : " cannot be created: ") +
           path_error(dir, dirErr) + permission_mend(dir, dirErr);
}

std::string printable(const std::string& outside, size_t limit) {
    std::string out;
    // The limit counts bytes taken in, not characters put out: a byte such as 0x1B becomes the
    // four characters \x1B, so 80 bytes may give 320 and the dots.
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
