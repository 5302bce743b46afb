// Files opened under DOS sharing modes. A file is normally held for reading by everybody
// (mode 0); a writer switches it to a deny-write mode for the moment of the write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/failure.h"

namespace platform {
class DosFile;
}

namespace data {

enum SharedMode : int { kModeRead = 0, kModeUpdate = 1, kModeAppend = 2, kModeRewrite = 3 };

struct SharedFile {
    char path[80] = {};   // NUL-terminated DOS name or path; filled before opening
    int16_t handle = -1;  // descriptor while open
    std::unique_ptr<platform::DosFile> stream;  // the open file with its buffer and text mode
    // 0 closed; mode + 1 while open; minus the attempts left while an open is under way.
    // Read and set through the members below, which say which of these it is.
    int16_t state = 0;
    int16_t binary = 0;       // 1 binary, 0 text, as last opened
    int16_t savedState = 0;   // `state` when switch_shared_mode was called
    int16_t savedBinary = 0;  // `binary` then
    int32_t savedPosition = 0;
    bool ownFileOnly = false;  // opened only as a plain file of the door's user, never a link

    bool is_open() const { return state > 0; }
    // The mode the file is open in; asking a file that is not open is a broken invariant.
    SharedMode open_mode() const;
    // While an open is under way: the attempts it still has, else 0.
    int attempts_left() const { return state < 0 ? -state : 0; }
    // Whether the file was open when switch_shared_mode saved its state, and in which mode.
    bool was_open() const { return savedState > 0; }
    SharedMode saved_mode() const;

    void mark_closed() { state = 0; }
    void mark_open(SharedMode mode) { state = int16_t(mode + 1); }
    void mark_attempts_left(int attempts) { state = int16_t(-attempts); }

    SharedFile();
    ~SharedFile();
    SharedFile(const SharedFile&) = delete;
    SharedFile& operator=(const SharedFile&) = delete;
};

// Opens `file.path` in `mode` (a SharedMode), binary or text, created when missing if
// `create` is set. A failure carries the path and the system's error of the last attempt,
// which tells why: EEXIST the file exists, EMFILE or ENFILE no free handle, ENOENT not
// found; any other error means every attempt was refused (see shared_open_refused).
platform::Result<void> open_shared(SharedFile& file, int mode, int binary, int create);
// Closing cannot fail: every write has already reached the file.
void close_shared(SharedFile& file);
// Saves the file's mode and position, then opens it again in `mode`; a file that was open
// is never created.
platform::Result<void> switch_shared_mode(SharedFile& file, int mode, int binary, int create);
// Opens the file again as it was when switch_shared_mode was called, at its position then;
// a file that was closed then is left closed.
platform::Result<void> restore_shared_mode(SharedFile& file);

// An open_shared failure that was neither the file existing, nor no free handle, nor the file
// not found: a write lock another node held through every attempt (EWOULDBLOCK), or a
// refusal no further attempt could change (a link where only the door's own file will do...).
bool shared_open_refused(const platform::Failure& failure);

// Stream operations on an open file (text mode: CR LF on disk is "\n" here).
// Bytes read, 0 at end of file or when closed.
size_t shared_read(SharedFile& file, void* buffer, size_t count);
// Bytes written.
size_t shared_write(SharedFile& file, const void* buffer, size_t count);
// Writes a NUL-terminated text; true when all of it was written.
bool shared_puts(SharedFile& file, const char* text);
// fgets: at most size - 1 bytes, up to and including "\n"; null at end of file.
char* shared_gets(SharedFile& file, char* buffer, int size);
// Next byte or -1.
int shared_getc(SharedFile& file);
// Absolute seek from the start; false on failure.
bool shared_seek(SharedFile& file, int32_t offset);
int32_t shared_tell(SharedFile& file);

}  // namespace data
