/*
 * Works on the entries of one open folder through the *at calls, so later changes to the path that
 * led there do not matter. Whole files are first written and synced under a temporary name by
 * write_temporary, then published: a rename replaces the target, while a link refuses a taken
 * name. Most operations return 0 or an errno value, but those that return a descriptor give -1 and
 * leave the reason in errno.
 */
#include "platform/directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/fd_io.h"

namespace platform {

namespace {

bool is_alnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

Directory::~Directory() {
    if (fd_ >= 0) ::close(fd_);
}

Directory::Directory(Directory&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) {
    // The source gives up the descriptor, or its destructor would close the one now held here.
    other.fd_ = -1;
}

Directory& Directory::operator=(Directory&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

Directory Directory::open(const std::string& path, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open the folder " + path + ": " + std::strerror(errno);
        return Directory();
    }
    return Directory(fd, path);
}

std::string Directory::path_of(const std::string& name) const {
    return path_.empty() || path_.back() == '/' ? path_ + name : path_ + "/" + name;
}

Directory Directory::open_own_folder(const std::string& name, bool create, unsigned mode,
                                     int& err) const {
    err = 0;
    // EEXIST is no failure here: whatever already has the name goes through the same open and
    // owner check as a new folder.
    if (create && ::mkdirat(fd_, name.c_str(), mode_t(mode)) != 0 && errno != EEXIST) {
        err = errno;
        return Directory();
    }
    int fd = ::openat(fd_, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        struct stat st;
        // With O_DIRECTORY set, a link can be reported as ENOTDIR, so the entry is looked at again
        // to give ELOOP. The open's errno is saved first because this call may change it.
        if (status(name, st) && S_ISLNK(st.st_mode)) err = ELOOP;
        return Directory();
    }
    struct stat st;
    // The owner is read from the open descriptor, not the name, so the folder checked is the one
    // returned.
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid()) {
        ::close(fd);
        err = EPERM;
        return Directory();
    }
    return Directory(fd, path_of(name));
}

bool Directory::names(std::vector<std::string>& out, int& err) const {
    out.clear();
    // A fresh open has its own read position, so each call lists from the start, and closedir can
    // close it while fd_ stays open.
    int fd = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return false;
    }
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        err = errno;
        ::close(fd);
        return false;
    }
    // readdir returns null both at the end and on an error; only errno tells them apart. After an
    // error, out may hold part of the names.
    errno = 0;
    while (dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            out.emplace_back(e->d_name);
    }
    err = errno;
    ::closedir(dir);
    return err == 0;
}

bool Directory::status(const std::string& name, struct stat& st) const {
    return ::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

int Directory::open_for_reading(const std::string& name) const {
    return ::openat(fd_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

int Directory::create_new(const std::string& name, unsigned mode) const {
    return ::openat(fd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    mode_t(mode));
}

int Directory::remove_own_file(const std::string& name) const {
    struct stat st;
    if (!status(name, st)) return errno;
    if (S_ISLNK(st.st_mode)) return ELOOP;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return EPERM;
    return ::unlinkat(fd_, name.c_str(), 0) == 0 ? 0 : errno;
}

int Directory::remove_if_same(const std::string& name, dev_t dev, ino_t ino) const {
    struct stat st;
    if (!status(name, st)) return errno;
    // An inode number is unique only within its device, so both must match. ESTALE means the name
    // now belongs to another file, ENOENT that it is gone.
    if (st.st_dev != dev || st.st_ino != ino) return ESTALE;
    return ::unlinkat(fd_, name.c_str(), 0) == 0 ? 0 : errno;
}

int Directory::move_if_same(const std::string& name, dev_t dev, ino_t ino, const Directory& to,
                            const std::string& toName) const {
    struct stat st;
    if (!status(name, st)) return errno;
    if (st.st_dev != dev || st.st_ino != ino) return ESTALE;
    // The kernel tests for an existing target and moves in one step. A rename cannot cross file
    // systems, so both folders must be on the same one.
    return ::renameat2(fd_, name.c_str(), to.fd_, toName.c_str(), RENAME_NOREPLACE) == 0 ? 0
                                                                                        : errno;
}

bool Directory::is_temporary_name_of(const std::string& candidate, const std::string& prefix) {
    size_t n = candidate.size();
    // For prefix "a.txt", ".a.txt.Xy12Z9" has 13 characters, the minimum 5 + 8, with its second
    // dot at 13 - 7 = 6. The length test comes first and keeps these indexes in range. Longer
    // names pass too, as the prefix need only match the start.
    if (n < prefix.size() + 8 || candidate[0] != '.' ||
        candidate.compare(1, prefix.size(), prefix) != 0 || candidate[n - 7] != '.')
        return false;
    for (size_t i = n - 6; i < n; ++i)
        if (!is_alnum(candidate[i])) return false;
    return true;
}

int Directory::make_temporary(const std::string& name, unsigned mode,
                              std::string& tempName) const {
    static const char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[6];
        if (::getrandom(random, sizeof random, 0) != ssize_t(sizeof random)) return -1;
        tempName = "." + name + ".";
        // The remainder picks one of the 62 letters and digits: 255 % 62 is 7, giving "H".
        for (unsigned char r : random) tempName += kLetters[r % 62];
        int fd = create_new(tempName, mode);
        // Only a name already taken is worth another try; any other failure goes back with errno
        // as create_new left it.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

int Directory::write_temporary(const std::string& name, const void* data, size_t size,
                               unsigned mode, int exactMode, std::string& temp) const {
    // Made with `mode` as the umask allows it (the umask is never changed to read it).
    int fd = make_temporary(name, mode, temp);
    if (fd < 0) return errno;
    int err = write_bytes(fd, data, size);
    // fchmod is not subject to the umask, so the file gets exactly these bits; -1 skips it.
    if (err == 0 && exactMode >= 0 && ::fchmod(fd, mode_t(exactMode)) != 0) err = errno;
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    // close can still report a failed write, so its result counts, but an earlier error is kept as
    // the cause.
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) ::unlinkat(fd_, temp.c_str(), 0);
    return err;
}

int Directory::write_whole(const std::string& name, const void* data, size_t size,
                           unsigned mode) const {
    int exactMode = -1;
    struct stat st;
    if (status(name, st)) {
        if (S_ISLNK(st.st_mode)) return ELOOP;
        if (S_ISDIR(st.st_mode)) return EISDIR;
        // The mask drops the file type: 0100640 becomes 0640. A missing name leaves -1, so the new
        // file keeps its creation mode.
        if (S_ISREG(st.st_mode)) exactMode = int(st.st_mode & 07777u);
    }
    std::string temp;
    int err = write_temporary(name, data, size, mode, exactMode, temp);
    // The rename swaps the name in one step, so a reader opens either the old file or the complete
    // new one.
    if (err == 0 && ::renameat(fd_, temp.c_str(), fd_, name.c_str()) != 0) {
        err = errno;
        ::unlinkat(fd_, temp.c_str(), 0);
    }
    return err;
}

int Directory::create_whole(const std::string& name, const void* data, size_t size,
                            unsigned mode) const {
    struct stat st;
    // This early test only spares a useless write; the link below decides, and fails if the name
    // has been taken since.
    if (status(name, st)) return EEXIST;
    std::string temp;
    int err = write_temporary(name, data, size, mode, -1, temp);
    // write_temporary removes its own file when it fails after creating it, so nothing is left to
    // clean up here.
    if (err != 0) return err;
    // A link never replaces what is there: a name made meanwhile stays as it is.
    if (::linkat(fd_, temp.c_str(), fd_, name.c_str(), 0) != 0) err = errno;
    ::unlinkat(fd_, temp.c_str(), 0);
    return err;
}

int Directory::write_and_move(const void* data, size_t size, unsigned mode, const Directory& to,
                              const std::string& toName) const {
    std::string temp;
    // The temporary file is made in this folder but named after toName. With -1, the bits of a
    // replaced file are not carried over, unlike in write_whole.
    int err = write_temporary(toName, data, size, mode, -1, temp);
    if (err == 0 && ::renameat(fd_, temp.c_str(), to.fd_, toName.c_str()) != 0) {
        err = errno;
        ::unlinkat(fd_, temp.c_str(), 0);
    }
    return err;
}

}  // namespace platform
