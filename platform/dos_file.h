// Files as the DOS file services gave them: handles opened with a sharing mode, and the
// buffered stream of the C library attached to a handle, with DOS text mode.
//
// Sharing: a handle opened "deny write" holds a non-blocking write lock on the whole file,
// an open-file-description lock (fcntl F_OFD_SETLK), for as long as it lives, so no other
// deny-write open of the same file can succeed, in this process or another, nor while any
// process holds a classic POSIX lock on it (as an NFS or SMB server does for the nodes of
// other machines). A handle opened without a sharing restriction takes no lock and is
// never refused because of one.
//
// Names: a backslash separates directories as on DOS, and a component that does not exist
// in its exact case is looked up without regard to case ("DOOR.SYS" finds "door.sys").
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// Why an open failed, in the terms of the DOS services.
enum class OpenError {
    kNone,
    kExists,    // the file already exists (exclusive creation)
    kNoHandle,  // too many open files
    kNotFound,  // no such file or directory
    kDenied,    // access denied or sharing violation
    kInvalid,   // invalid argument (sharing modes not accepted)
    kOther,     // any other reason: not worth retrying
};

struct OpenRequest {
    bool write = false;      // read/write access; else read only
    bool truncate = false;   // cut the file to 0 bytes once opened (and locked)
    bool create = false;     // create the file when missing (rw for all, as umask allows)
    bool denyWrite = false;  // take the exclusive lock
    // Only a regular file of this process's user with no other name, never through a link
    // (in a folder other users can write, what they may have planted there is refused): a
    // link gives ELOOP, another file EPERM.
    bool ownFileOnly = false;
};

// Turns a DOS name into a Linux one: backslashes become slashes (a run of separators one),
// and each component that
// does not exist in its exact case is replaced by an existing entry of its directory that
// matches without regard to case, when there is one.
std::string resolve_dos_path(const char* dosPath);

// An open handle: the descriptor and, for a deny-write open, its lock.
class FileHandle {
  public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle();
    FileHandle(FileHandle&& other) noexcept : fd_(other.release()) {}
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int fd() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release();

  private:
    int fd_ = -1;
};

// Opens `dosPath` as asked; on failure returns an invalid handle and the reason.
FileHandle open_handle(const char* dosPath, const OpenRequest& request, OpenError& error);

// The errno of the last open or write of this unit that failed (0 before any), for the
// sysop's report of the failure.
int last_file_error();

// The stream attached to a handle. The mode text is that of fopen ("r", "r+", "a+",
// "w+", each with an optional "b"): without "b" the stream is in DOS text mode (CR LF on
// disk reads as "\n", a Ctrl-Z ends the text, "\n" is written as CR LF); "a" makes every
// write go to the end of the file. Attaching never truncates: that is the open's business.
//
// Positions are byte offsets in the file. A write leaves the stream as one positioned
// write of all its bytes; when the file system takes only part of them (a full disk, the
// file size limit), the bytes it changed are put back and the file cut to its old length,
// so a record is never left half written: the file holds the old one. A seek
// drops what the read buffer holds, so a record read after it is what the file holds now.
class DosFile {
  public:
    // Null when the mode text is not one of the above; the handle is then left to the
    // caller, still open.
    static std::unique_ptr<DosFile> attach(FileHandle& handle, const char* modeText);
    ~DosFile() = default;
    DosFile(const DosFile&) = delete;
    DosFile& operator=(const DosFile&) = delete;

    int fd() const { return handle_.fd(); }
    const char* mode_text() const { return modeText_; }
    bool binary() const { return binary_; }

    // Bytes read (fewer only at the end of the file or on an error).
    size_t read(void* buffer, size_t count);
    // Bytes of `buffer` written: all of them, or 0 on an error (a full disk), which leaves
    // the file as it was.
    size_t write(const void* buffer, size_t count);
    // fgets: at most size - 1 bytes, up to and including "\n", NUL-terminated; null when
    // nothing could be read.
    char* gets(char* buffer, int size);
    // The next byte, or -1.
    int getc();
    // Absolute position from the start; false for a negative one.
    bool seek(int64_t offset);
    int64_t tell() const { return position_; }

  private:
    DosFile(FileHandle&& handle, const char* modeText);
    // Fills the read buffer at position_; false at the end of the file or on an error.
    bool fill();
    int next_raw();  // next byte on disk, or -1
    int peek_raw();

    FileHandle handle_;
    char modeText_[8] = {};
    bool binary_ = false;
    bool append_ = false;
    bool canRead_ = false;
    bool canWrite_ = false;
    bool atEnd_ = false;  // a Ctrl-Z ended the text
    int64_t position_ = 0;
    // Bytes of the file from bufferStart_ on.
    int64_t bufferStart_ = 0;
    size_t bufferLength_ = 0;
    uint8_t buffer_[4096];
};

}  // namespace platform
