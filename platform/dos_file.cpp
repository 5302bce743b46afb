#include "platform/dos_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {

namespace {

constexpr int kCtrlZ = 0x1A;

int lastError = 0;

bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.empty() ? "." : path.c_str(), &st) == 0;
}

// The entry of `dir` that matches `name` without regard to case; the first in byte order
// when several do, so the choice does not depend on the order of the directory.
bool find_without_case(const std::string& dir, const std::string& name, std::string& found) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return false;
    bool any = false;
    while (dirent* entry = ::readdir(d)) {
        if (::strcasecmp(entry->d_name, name.c_str()) != 0) continue;
        if (!any || std::strcmp(entry->d_name, found.c_str()) < 0) found = entry->d_name;
        any = true;
    }
    ::closedir(d);
    return any;
}

OpenError reason_of(int err) {
    switch (err) {
        case EEXIST:
            return OpenError::kExists;
        case EMFILE:
        case ENFILE:
            return OpenError::kNoHandle;
        case ENOENT:
            return OpenError::kNotFound;
        case EACCES:
        case EWOULDBLOCK:
            return OpenError::kDenied;
        case EINVAL:
            return OpenError::kInvalid;
        default:
            return OpenError::kOther;
    }
}

}  // namespace

std::string resolve_dos_path(const char* dosPath) {
    // Backslashes become slashes, and a run of separators one: "/bbs/node1/" with the
    // backslash the door puts after a directory names /bbs/node1/ and its files.
    std::string path;
    for (const char* p = dosPath; *p != '\0'; ++p) {
        const char c = *p == '\\' ? '/' : *p;
        if (c == '/' && !path.empty() && path.back() == '/') continue;
        path += c;
    }
    if (path.empty() || exists(path)) return path;

    std::string result;
    size_t at = 0;
    if (path[0] == '/') {
        result = "/";
        at = 1;
    }
    bool searching = true;  // past a component that does not exist nothing can
    while (at < path.size()) {
        size_t slash = path.find('/', at);
        size_t end = slash == std::string::npos ? path.size() : slash;
        std::string component = path.substr(at, end - at);
        if (!component.empty()) {
            std::string candidate = result + component;
            if (searching && !exists(candidate)) {
                std::string found;
                if (component != "." && component != ".." &&
                    find_without_case(result, component, found)) {
                    candidate = result + found;
                } else {
                    searching = false;
                }
            }
            result = candidate;
        }
        if (slash == std::string::npos) break;
        if (!result.empty() && result.back() != '/') result += '/';
        at = slash + 1;
    }
    return result;
}

FileHandle::~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.release();
    }
    return *this;
}

int FileHandle::release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
}

int last_file_error() {
    return lastError;
}

namespace {

// The deny-write lock: an open-file-description write lock on the whole file, never
// waiting. It conflicts with another handle's, in this process or another, and with the
// classic POSIX locks by which an NFS or SMB server holds the writes of remote nodes (a
// flock() on the server would not). False with errno set when the file is taken (EAGAIN,
// EACCES) or the file system has no such locks (EINVAL).
bool lock_whole_file(int fd) {
    struct flock whole = {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    whole.l_start = 0;
    whole.l_len = 0;  // to the end, however the file grows
    while (::fcntl(fd, F_OFD_SETLK, &whole) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

// A regular file of this process's user with one name (no hard link of someone's file).
bool own_plain_file(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
           st.st_nlink == 1;
}

}  // namespace

FileHandle open_handle(const char* dosPath, const OpenRequest& request, OpenError& error) {
    error = OpenError::kNone;
    std::string path = resolve_dos_path(dosPath);
    int flags = (request.write ? O_RDWR : O_RDONLY) | O_CLOEXEC;
    if (request.create) flags |= O_CREAT;
    if (request.ownFileOnly) flags |= O_NOFOLLOW | O_NONBLOCK;
    // Truncation waits for the lock: a file another writer holds must not be cut.
    FileHandle handle(::open(path.c_str(), flags, 0666));
    if (!handle.valid()) {
        lastError = errno;
        error = reason_of(errno);
        return handle;
    }
    if (request.ownFileOnly && !own_plain_file(handle.fd())) {
        lastError = EPERM;
        error = OpenError::kOther;
        return FileHandle();
    }
    if (request.denyWrite && !lock_whole_file(handle.fd())) {
        lastError = errno;
        error = reason_of(errno);
        return FileHandle();
    }
    if (request.truncate && ::ftruncate(handle.fd(), 0) != 0) {
        lastError = errno;
        error = reason_of(errno);
        return FileHandle();
    }
    return handle;
}

std::unique_ptr<DosFile> DosFile::attach(FileHandle& handle, const char* modeText) {
    if (!handle.valid() || !modeText) return nullptr;
    char kind = modeText[0];
    if (kind != 'r' && kind != 'w' && kind != 'a') return nullptr;
    for (const char* p = modeText + 1; *p; ++p)
        if (*p != '+' && *p != 'b' && *p != 't') return nullptr;
    if (std::strlen(modeText) >= sizeof(modeText_)) return nullptr;
    return std::unique_ptr<DosFile>(new DosFile(std::move(handle), modeText));
}

DosFile::DosFile(FileHandle&& handle, const char* modeText) : handle_(std::move(handle)) {
    std::strcpy(modeText_, modeText);
    bool plus = std::strchr(modeText, '+') != nullptr;
    binary_ = std::strchr(modeText, 'b') != nullptr;
    append_ = modeText[0] == 'a';
    canRead_ = modeText[0] == 'r' || plus;
    canWrite_ = modeText[0] != 'r' || plus;
}

bool DosFile::fill() {
    if (!canRead_) return false;
    for (;;) {
        ssize_t n = ::pread(handle_.fd(), buffer_, sizeof buffer_, position_);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            bufferLength_ = 0;
            return false;
        }
        bufferStart_ = position_;
        bufferLength_ = size_t(n);
        return true;
    }
}

int DosFile::peek_raw() {
    if (position_ < bufferStart_ || position_ >= bufferStart_ + int64_t(bufferLength_)) {
        if (!fill()) return -1;
    }
    return buffer_[position_ - bufferStart_];
}

int DosFile::next_raw() {
    int c = peek_raw();
    if (c >= 0) ++position_;
    return c;
}

int DosFile::getc() {
    if (binary_) return next_raw();
    if (atEnd_) return -1;
    int c = next_raw();
    if (c == kCtrlZ) {
        --position_;
        atEnd_ = true;
        return -1;
    }
    if (c == '\r' && peek_raw() == '\n') c = next_raw();
    return c;
}

size_t DosFile::read(void* buffer, size_t count) {
    uint8_t* out = static_cast<uint8_t*>(buffer);
    size_t done = 0;
    if (binary_) {
        while (done < count) {
            if (peek_raw() < 0) break;
            size_t offset = size_t(position_ - bufferStart_);
            size_t n = std::min(count - done, bufferLength_ - offset);
            std::memcpy(out + done, buffer_ + offset, n);
            done += n;
            position_ += int64_t(n);
        }
        return done;
    }
    while (done < count) {
        int c = getc();
        if (c < 0) break;
        out[done++] = uint8_t(c);
    }
    return done;
}

char* DosFile::gets(char* buffer, int size) {
    if (!buffer || size <= 0) return nullptr;
    int n = 0;
    while (n < size - 1) {
        int c = getc();
        if (c < 0) break;
        buffer[n++] = char(c);
        if (c == '\n') break;
    }
    buffer[n] = '\0';
    return n > 0 ? buffer : nullptr;
}

bool DosFile::seek(int64_t offset) {
    if (offset < 0) return false;
    position_ = offset;
    atEnd_ = false;
    bufferLength_ = 0;  // as fseek does: what another node wrote since is read afresh
    return true;
}

size_t DosFile::write(const void* buffer, size_t count) {
    if (!canWrite_ || count == 0) return 0;
    const uint8_t* in = static_cast<const uint8_t*>(buffer);
    std::vector<uint8_t> text;
    const uint8_t* bytes = in;
    size_t length = count;
    if (!binary_) {
        text.reserve(count + count / 8 + 1);
        for (size_t i = 0; i < count; ++i) {
            if (in[i] == '\n') text.push_back('\r');
            text.push_back(in[i]);
        }
        bytes = text.data();
        length = text.size();
    }
    struct stat st;
    if (::fstat(handle_.fd(), &st) != 0) {
        lastError = errno;
        return 0;
    }
    const int64_t oldSize = st.st_size;
    if (append_) position_ = oldSize;
    // The bytes this write overwrites, to put back if it cannot be done whole.
    std::vector<uint8_t> before;
    if (position_ < oldSize) {
        before.resize(size_t(std::min<int64_t>(oldSize - position_, int64_t(length))));
        ssize_t got = ::pread(handle_.fd(), before.data(), before.size(), position_);
        before.resize(got > 0 ? size_t(got) : 0);
    }
    // What the read buffer holds of the bytes about to change is stale.
    bufferLength_ = 0;
    size_t written = 0;
    while (written < length) {
        ssize_t n =
            ::pwrite(handle_.fd(), bytes + written, length - written, position_ + int64_t(written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            lastError = n < 0 ? errno : ENOSPC;
            break;
        }
        written += size_t(n);
    }
    if (written < length) {
        // Undone: the overwritten bytes back (they had room), then the old length.
        if (!before.empty()) {
            ssize_t n = ::pwrite(handle_.fd(), before.data(), before.size(), position_);
            (void)n;
        }
        if (position_ + int64_t(written) > oldSize) {
            int r = ::ftruncate(handle_.fd(), oldSize);
            (void)r;
        }
        return 0;
    }
    position_ += int64_t(written);
    return count;
}

}  // namespace platform
