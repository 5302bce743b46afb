#include "data/shared_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/dos_file.h"

namespace data {

namespace {

struct ModeInfo {
    bool write;
    bool truncate;
    const char* streamText;
};

// Indexed by SharedMode. Every mode but read denies other writers.
constexpr ModeInfo kModes[4] = {
    {false, false, "r"},
    {true, false, "r+"},
    {true, false, "a+"},  // appending is the stream's job
    {true, true, "w+"},
};

constexpr int kSharingAttempts = 3;

// The open of `path` that failed, with the system's error of its last attempt.
platform::Failure open_failure_of(SharedFile& file, const std::string& path) {
    file.mark_closed();
    return platform::Failure{0, path, platform::last_file_error(), ""};
}

}  // namespace

SharedFile::SharedFile() = default;
SharedFile::~SharedFile() = default;

SharedMode SharedFile::open_mode() const {
    if (!is_open()) std::abort();
    return SharedMode(state - 1);
}

SharedMode SharedFile::saved_mode() const {
    if (!was_open()) std::abort();
    return SharedMode(savedState - 1);
}

platform::Result<void> open_shared(SharedFile& file, int mode, int binary, int create) {
    if (mode < kModeRead || mode > kModeRewrite) std::abort();  // callers pass a SharedMode
    // A file reopened without being closed first: let its handle (and lock) go.
    file.stream.reset();
    file.handle = -1;

    const ModeInfo& info = kModes[mode];
    char modeText[4];
    std::strcpy(modeText, info.streamText);
    if (binary) std::strcat(modeText, "b");

    // The name ends within its buffer whatever the caller left there.
    const std::string path(file.path, strnlen(file.path, sizeof file.path));
    bool sharing = true;
    bool firstCreation = true;
    bool creating = false;
    file.mark_attempts_left(kSharingAttempts);
    while (file.attempts_left() > 0) {
        platform::OpenRequest request;
        request.write = info.write;
        request.truncate = info.truncate;
        request.create = creating;
        request.denyWrite = sharing && mode != kModeRead;
        request.ownFileOnly = file.ownFileOnly;
        platform::OpenError error;
        platform::FileHandle handle = platform::open_handle(path.c_str(), request, error);
        if (handle.valid()) {
            int fd = handle.fd();
            file.mark_open(SharedMode(mode));
            file.binary = int16_t(binary ? 1 : 0);
            file.stream = platform::DosFile::attach(handle, modeText);
            // The mode texts made above are all ones a stream takes.
            if (!file.stream) std::abort();
            file.handle = int16_t(fd);
            return {};
        }
        switch (error) {
            case platform::OpenError::kNotFound:
                if (create && firstCreation) {
                    creating = true;
                    // An appended file stays appended to: another node may create it and
                    // write its first entry between the two attempts.
                    if (mode != kModeAppend) modeText[0] = 'w';
                    firstCreation = false;
                    // the creation is an extra attempt
                    file.mark_attempts_left(file.attempts_left() + 1);
                    continue;
                }
                return open_failure_of(file, path);
            case platform::OpenError::kDenied:
                file.mark_attempts_left(file.attempts_left() - 1);
                continue;
            case platform::OpenError::kExists:
            case platform::OpenError::kNoHandle:
                return open_failure_of(file, path);
            case platform::OpenError::kInvalid:
                if (sharing) {
                    sharing = false;  // a plain open, not counted as an attempt
                    continue;
                }
                break;
            default:
                break;
        }
        // Nothing another attempt could change.
        return open_failure_of(file, path);
    }
    return open_failure_of(file, path);
}

void close_shared(SharedFile& file) {
    file.stream.reset();
    file.handle = -1;
    file.mark_closed();
}

bool shared_open_refused(const platform::Failure& failure) {
    switch (failure.sysErrno) {
        case EEXIST:
        case EMFILE:
        case ENFILE:
        case ENOENT:
            return false;
        default:
            return true;
    }
}

platform::Result<void> switch_shared_mode(SharedFile& file, int mode, int binary, int create) {
    file.savedState = file.state;
    file.savedBinary = file.binary;
    if (file.is_open()) {
        file.savedPosition = shared_tell(file);
        close_shared(file);
        create = 0;
    }
    return open_shared(file, mode, binary, create);
}

platform::Result<void> restore_shared_mode(SharedFile& file) {
    close_shared(file);
    // A file that was closed when it was switched is restored to closed.
    if (!file.was_open()) return {};
    platform::Result<void> result = open_shared(file, file.saved_mode(), file.savedBinary, 0);
    if (result) shared_seek(file, file.savedPosition);
    return result;
}

size_t shared_read(SharedFile& file, void* buffer, size_t count) {
    return file.stream ? file.stream->read(buffer, count) : 0;
}

size_t shared_write(SharedFile& file, const void* buffer, size_t count) {
    return file.stream ? file.stream->write(buffer, count) : 0;
}

bool shared_puts(SharedFile& file, const char* text) {
    size_t length = std::strlen(text);
    return shared_write(file, text, length) == length;
}

char* shared_gets(SharedFile& file, char* buffer, int size) {
    return file.stream ? file.stream->gets(buffer, size) : nullptr;
}

int shared_getc(SharedFile& file) {
    return file.stream ? file.stream->getc() : -1;
}

bool shared_seek(SharedFile& file, int32_t offset) {
    return file.stream && file.stream->seek(offset);
}

int32_t shared_tell(SharedFile& file) {
    return file.stream ? int32_t(file.stream->tell()) : -1;
}

}  // namespace data
