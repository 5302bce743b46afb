#include "platform/byte_locks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos_file.h"

namespace platform {

namespace {

int set_lock(int fd, short type, off_t offset) {
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = offset;
    lock.l_len = 1;
    lock.l_pid = 0;  // required by open-file-description locks
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return 0;
        if (errno == EINTR) continue;
        return errno == EACCES ? EAGAIN : errno;
    }
}

}  // namespace

std::unique_ptr<ByteLockFile> ByteLockFile::open(const char* dosPath, int& err) {
    const std::string path = resolve_dos_path(dosPath);
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        err = errno;
        return nullptr;
    }
    err = 0;
    return std::unique_ptr<ByteLockFile>(new ByteLockFile(fd));
}

ByteLockFile::~ByteLockFile() {
    ::close(fd_);
}

int ByteLockFile::try_lock(off_t offset) {
    return set_lock(fd_, F_WRLCK, offset);
}

void ByteLockFile::unlock(off_t offset) {
    set_lock(fd_, F_UNLCK, offset);
}

ByteLock ByteLockFile::lock(off_t offset, int& err) {
    err = try_lock(offset);
    return err == 0 ? ByteLock(this, offset) : ByteLock();
}

ByteLock& ByteLock::operator=(ByteLock&& other) noexcept {
    if (this != &other) {
        release();
        file_ = other.file_;
        offset_ = other.offset_;
        other.file_ = nullptr;
    }
    return *this;
}

void ByteLock::release() {
    if (file_ != nullptr) file_->unlock(offset_);
    file_ = nullptr;
}

}  // namespace platform
