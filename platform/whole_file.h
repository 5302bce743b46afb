// A file replaced whole: its new bytes are written to a temporary file beside it, which is
// then renamed over it, so a reader opening it at any moment finds either the old file or
// the new one, never a part. A failure leaves the old file as it was and no temporary file
// behind.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Replaces the file `dosPath` (a DOS or Linux name, resolved as the shared files resolve
// it) with exactly `size` bytes of `data`, creating it when missing. The new file keeps the
// permission bits of the old one (a new one gets rw for all, as the umask allows); a name
// that is a symbolic link has its target replaced, and the link stays. Returns 0, or the
// errno of the step that failed.
int write_file_whole(const char* dosPath, const void* data, size_t size);

// A temporary file in the directory of `target`, removed when it goes away unless it was
// renamed onto its target. write_file_whole is made of it; it serves a writer that builds
// a file in several writes.
class TempFile {
  public:
    // Creates the temporary file (".<name>.XXXXXX" beside `target`); on failure fd() is -1
    // and error() says why.
    explicit TempFile(const std::string& target);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int fd() const { return fd_; }
    int error() const { return error_; }
    const std::string& path() const { return path_; }

    // Writes all `size` bytes at the end; 0 or the errno.
    int write(const void* data, size_t size);
    // Sets the permission bits, flushes the bytes to the disk, closes and renames the file
    // onto its target; 0 or the errno (the temporary file is then removed).
    int commit(unsigned mode);

  private:
    std::string target_;
    std::string path_;
    int fd_ = -1;
    int error_ = 0;
};

}  // namespace platform
