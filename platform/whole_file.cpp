#include "platform/whole_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

#include "platform/dos_file.h"
#include "platform/fd_io.h"

namespace platform {

namespace {

// The rw-for-all bits that the umask leaves, as open() with 0666 would give them.
unsigned default_mode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666u & ~unsigned(mask);
}

// The file a name stands for: the target of a symbolic link, so that the link stays a
// link when the file is replaced.
std::string final_name(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) != nullptr) return resolved;
    // A dangling link: the name it points to, taken from its directory.
    std::vector<char> target(size_t(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
    ssize_t n = readlink(path.c_str(), target.data(), target.size() - 1);
    if (n <= 0) return path;
    std::string t(target.data(), size_t(n));
    if (t[0] == '/') return t;
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? t : path.substr(0, slash + 1) + t;
}

}  // namespace

TempFile::TempFile(const std::string& target) : target_(target) {
    size_t slash = target.rfind('/');
    std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string pattern = dir + "." + name + ".XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    fd_ = mkostemp(buf.data(), O_CLOEXEC);
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    path_ = buf.data();
}

TempFile::~TempFile() {
    if (fd_ >= 0) close(fd_);
    if (!path_.empty()) unlink(path_.c_str());
}

int TempFile::write(const void* data, size_t size) {
    if (fd_ < 0) return error_ ? error_ : EBADF;
    return write_bytes(fd_, data, size);
}

int TempFile::commit(unsigned mode) {
    if (fd_ < 0) return error_ ? error_ : EBADF;
    int err = 0;
    if (fchmod(fd_, mode_t(mode)) != 0) err = errno;
    if (err == 0 && fsync(fd_) != 0) err = errno;
    int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && rename(path_.c_str(), target_.c_str()) != 0) err = errno;
    if (err == 0) path_.clear();  // it is the target now
    return err;
}

int write_file_whole(const char* dosPath, const void* data, size_t size) {
    std::string target = final_name(resolve_dos_path(dosPath));
    if (target.empty()) return ENOENT;
    unsigned mode = default_mode();
    struct stat st;
    if (stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return EISDIR;
        mode = unsigned(st.st_mode) & 07777u;
    }
    TempFile temp(target);
    if (temp.fd() < 0) return temp.error();
    if (int err = temp.write(data, size)) return err;
    return temp.commit(mode);
}

}  // namespace platform
