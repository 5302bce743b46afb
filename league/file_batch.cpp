/*
 * Stages files under temporary names and puts them in place as a group. Adding a file writes its
 * bytes at once and keeps its descriptor open; committing flushes and closes them all, then
 * renames, then flushes the target folders, and no rename starts if a flush or close failed. An
 * entry's destructor is the one place where a temporary file is removed, so dropping, failing and
 * abandoning a batch all clean up by destroying entries.
 */
#include "league/file_batch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "league/league_failure.h"
#include "league/parallel.h"
#include "platform/fd_io.h"

namespace league {

struct StagedEntry {
    const platform::Directory* folder = nullptr;
    const platform::Directory* tempFolder = nullptr;
    std::string name, tempName;
    int fd = -1;
    long number = 0;
    // Set once the temporary name has become the target, so the destructor has nothing left to
    // remove.
    bool renamed = false;

    std::string temp_path() const { return tempFolder->path_of(tempName); }
    ~StagedEntry() {
        if (fd >= 0) ::close(fd);
        if (!renamed && !tempName.empty()) tempFolder->remove_own_file(tempName);
    }
};

struct FileBatch::Impl {
    mutable std::mutex mutex;
    std::vector<std::unique_ptr<StagedEntry>> entries;
    // Counts up and is not lowered by a drop, so a number stays unique: after adding 0, 1, 2 and
    // dropping 1, the next file is 3.
    long next = 0;
};

FileBatch::FileBatch() : impl_(new Impl) {}
FileBatch::~FileBatch() = default;

size_t FileBatch::size() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->entries.size();
}

platform::Result<long> FileBatch::add(const platform::Directory& folder, const std::string& name,
                                      std::string_view bytes, unsigned mode,
                                      const platform::Directory* staging) {
    auto e = std::make_unique<StagedEntry>();
    e->folder = &folder;
    e->tempFolder = staging ? staging : &folder;
    e->name = name;
    std::string temp;
    e->fd = e->tempFolder->make_temporary(name, mode, temp);
    // Recorded only on success; while it is empty the destructor removes nothing.
    if (e->fd >= 0) e->tempName = temp;
    if (e->fd < 0)
        return league_failure("cannot create a new file in " + e->tempFolder->path() + " for " +
                              name + ": " + std::strerror(errno));
    if (int err = platform::write_bytes(e->fd, bytes.data(), bytes.size()); err != 0)
        return league_failure("cannot write " + e->temp_path() + ": " + std::strerror(err));
    // Locked only after the write, so threads adding files do not wait for each other's bytes.
    std::lock_guard<std::mutex> lock(impl_->mutex);
    e->number = impl_->next++;
    impl_->entries.push_back(std::move(e));
    return impl_->entries.back()->number;
}

void FileBatch::drop(long number) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    auto& v = impl_->entries;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i]->number == number) {
            v.erase(v.begin() + long(i));
            return;
        }
}

platform::Result<void> FileBatch::commit() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    auto& entries = impl_->entries;
    std::mutex failed;
    std::string error;
    // Runs on several threads at once, hence its own mutex; the first error is kept and later ones
    // are ignored.
    auto fail = [&](const std::string& what, const std::string& path, int err) {
        std::lock_guard<std::mutex> hold(failed);
        if (error.empty()) error = what + " " + path + ": " + std::strerror(err);
    };

    // 1. Every file's bytes on the disk.
    for_each_index(entries.size(), kDiskThreads, [&](size_t i) {
        StagedEntry& e = *entries[i];
        if (::fsync(e.fd) != 0) fail("cannot write", e.temp_path(), errno);
    });
    for (auto& e : entries) {
        if (::close(e->fd) != 0) fail("cannot write", e->temp_path(), errno);
        // Cleared even when close failed, so the destructor cannot close a number since reused for
        // another file.
        e->fd = -1;
    }
    if (!error.empty()) return league_failure(error);

    // 2. Each in place, in the folders held open.
    for_each_index(entries.size(), kDiskThreads, [&](size_t i) {
        StagedEntry& e = *entries[i];
        if (::renameat(e.tempFolder->fd(), e.tempName.c_str(), e.folder->fd(), e.name.c_str()) !=
            0) {
            fail("cannot move a new file into place as", e.folder->path_of(e.name), errno);
            // The other renames still go on; this entry stays unrenamed, so clearing the batch
            // removes its temporary file.
            return;
        }
        e.renamed = true;
    });

    // 3. The folders' new entries on the disk.
    std::vector<const platform::Directory*> targets;
    for (auto& e : entries) targets.push_back(e->folder);
    std::sort(targets.begin(), targets.end());
    // One flush per folder object: 300 files staged for two folders need two flushes, not 300.
    targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
    for_each_index(targets.size(), kDiskThreads, [&](size_t i) {
        if (::fsync(targets[i]->fd()) != 0)
            fail("cannot write the folder", targets[i]->path(), errno);
    });
    // Reached after failed renames too, leaving the batch empty; a failed flush returns earlier
    // and keeps its entries until the batch goes.
    entries.clear();
    if (!error.empty()) return league_failure(error);
    return {};
}

}  // namespace league
