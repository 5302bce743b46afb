// A folder held open by its descriptor. Every name in it is opened, created, renamed and
// removed relative to that descriptor, so a link planted on the way after the folder was
// opened leads nowhere, and a name that is itself a symbolic link is never followed: a file
// is created only where nothing is (O_EXCL), opened only when it is not a link (O_NOFOLLOW),
// and removed only when it is a plain file of this process's user.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

struct stat;

namespace platform {

class Directory {
  public:
    Directory() = default;
    ~Directory();
    Directory(Directory&& other) noexcept;
    Directory& operator=(Directory&& other) noexcept;
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;

    // Opens the folder `path` as its owner named it (links on the way to it are followed, as
    // the sysop's own paths may hold them). On failure the result is invalid and `error`
    // says why, with the path.
    static Directory open(const std::string& path, std::string& error);

    // Opens the folder `name` of this one, made with `mode` first when `create` and missing.
    // Refused (invalid, `err` set) when `name` is a symbolic link (ELOOP), not a folder
    // (ENOTDIR), or not owned by this process's user (EPERM): such a folder is not one this
    // program made, and nothing it holds is touched.
    Directory open_own_folder(const std::string& name, bool create, unsigned mode,
                              int& err) const;

    bool valid() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // The folder's path as opened, for messages; a name in it as a path.
    const std::string& path() const { return path_; }
    std::string path_of(const std::string& name) const;

    // The names of its entries, without "." and "..", read in one pass; false with the
    // errno when the folder cannot be read.
    bool names(std::vector<std::string>& out, int& err) const;

    // The entry `name` itself (a link is described, not followed); false when missing.
    bool status(const std::string& name, struct stat& st) const;

    // Opens `name` for reading; never through a link, never waiting on a FIFO. -1 and errno
    // on failure (ELOOP: a symbolic link).
    int open_for_reading(const std::string& name) const;

    // Creates `name` for writing where nothing is: -1 and errno (EEXIST) when anything,
    // a link included, already has that name.
    int create_new(const std::string& name, unsigned mode) const;
    // Creates a new temporary file of `name`, ".<name>.XXXXXX" (six random letters or digits),
    // as create_new does, and says its name in `tempName`; -1 and errno on failure.
    int make_temporary(const std::string& name, unsigned mode, std::string& tempName) const;

    // Removes `name` when it is a plain file owned by this process's user; 0, or the errno
    // (ENOENT missing, ELOOP a link, EPERM not a plain file of this user) when left.
    int remove_own_file(const std::string& name) const;

    // Removes `name` only while it is still the file (device, inode) that was read.
    int remove_if_same(const std::string& name, dev_t dev, ino_t ino) const;

    // Moves `name` to the folder `to` as `toName`, never replacing what is there (EEXIST),
    // and only while `name` is still the file (device, inode) that was read.
    int move_if_same(const std::string& name, dev_t dev, ino_t ino, const Directory& to,
                     const std::string& toName) const;

    // Replaces `name` whole: the bytes go into a new temporary file ".<name>.XXXXXX" of this
    // folder, flushed to the disk, then renamed onto `name`, which keeps the permission bits
    // of the file it replaces (a new one gets `mode`, as the umask allows). A `name` that is a
    // symbolic link or a folder is left as it is (ELOOP, EISDIR). 0 or the errno.
    int write_whole(const std::string& name, const void* data, size_t size,
                    unsigned mode = 0666) const;

    // Makes `name` whole with `data` when nothing has that name (EEXIST when anything does,
    // a link included: it is left as it is). 0 or the errno.
    int create_whole(const std::string& name, const void* data, size_t size,
                     unsigned mode) const;

    // Writes `data` into a new temporary file of this folder (made with `mode` as the umask
    // allows) and moves it, whole, to `to` as `toName` (replacing what has that name there: a
    // link is replaced, never followed).
    // 0 or the errno; no temporary file is left behind.
    int write_and_move(const void* data, size_t size, unsigned mode, const Directory& to,
                       const std::string& toName) const;

    // A temporary name of this folder for `name`: ".<name>.XXXXXX".
    static bool is_temporary_name_of(const std::string& candidate, const std::string& prefix);

  private:
    Directory(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    // A temporary file of `name` holding `data`, flushed and closed: made with `mode` as the
    // umask allows, then given `exactMode` when that is 0 or more. 0 or the errno.
    int write_temporary(const std::string& name, const void* data, size_t size, unsigned mode,
                        int exactMode, std::string& temp) const;

    int fd_ = -1;
    std::string path_;
};

}  // namespace platform
