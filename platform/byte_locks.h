// A lock file whose bytes stand for things in use: byte n is locked while its thing is.
// The locks are open-file-description locks (fcntl F_OFD_SETLK, write locks, never
// waiting): they belong to this open of the file, not to the process's other descriptors,
// so closing another descriptor of the file never drops them, and the kernel frees them
// when the process ends in any way, a SIGKILL included. The file's bytes are never read
// or written; its length stays 0.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

namespace platform {

class ByteLock;

class ByteLockFile {
  public:
    // Opens (creating when missing, read and write for all as umask allows) `dosPath`;
    // null with `err` set when it cannot.
    static std::unique_ptr<ByteLockFile> open(const char* dosPath, int& err);
    ~ByteLockFile();
    ByteLockFile(const ByteLockFile&) = delete;
    ByteLockFile& operator=(const ByteLockFile&) = delete;

    // Takes byte `offset`: 0, EAGAIN when another open of the file holds it, or the errno of
    // another failure. Taking a byte this file already holds succeeds.
    int try_lock(off_t offset);
    void unlock(off_t offset);
    // The same, the byte owned by the result (not held when `err` is not 0).
    ByteLock lock(off_t offset, int& err);

  private:
    explicit ByteLockFile(int fd) : fd_(fd) {}
    int fd_;
};

// One byte held for as long as the owner lives (the file must outlive it).
class ByteLock {
  public:
    ByteLock() = default;
    // Owns byte `offset` that `file` has just taken.
    ByteLock(ByteLockFile* file, off_t offset) : file_(file), offset_(offset) {}
    ~ByteLock() { release(); }
    ByteLock(ByteLock&& other) noexcept : file_(other.file_), offset_(other.offset_) {
        other.file_ = nullptr;
    }
    ByteLock& operator=(ByteLock&& other) noexcept;
    ByteLock(const ByteLock&) = delete;
    ByteLock& operator=(const ByteLock&) = delete;

    bool held() const { return file_ != nullptr; }
    off_t offset() const { return offset_; }
    void release();

  private:
    ByteLockFile* file_ = nullptr;
    off_t offset_ = 0;
};

}  // namespace platform
