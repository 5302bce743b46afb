// Files replaced together and made durable together. Each file of a batch is written whole
// under a temporary name in a staging folder on its target's file system (its target's own
// folder unless said), and none is flushed on its own; commit() then flushes them all side
// by side, renames each onto its target, and flushes each folder it renamed into, so a run
// that writes hundreds of files waits for the disk a few times, not once per file.
//
// Killed or cut off at any point, each target is its old file or its new one, never a part;
// until commit() has flushed the folders, any of the renames may be undone by a crash, but
// never a rename without the bytes it put in place. What a killed batch leaves behind are
// its temporary names, ".<name>.XXXXXX" in the staging folder or the target's own, which the
// next run under the same lock sweeps.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/directory.h"
#include "platform/failure.h"

namespace league {

class FileBatch {
  public:
    FileBatch();
    ~FileBatch();  // the temporary files of a batch not committed are removed
    FileBatch(const FileBatch&) = delete;
    FileBatch& operator=(const FileBatch&) = delete;

    // Stages `bytes` to become `name` in `folder` (with `mode`, as the umask allows), made as
    // ".<name>.XXXXXX" where nothing is, in `staging` when given (a folder of the same file
    // system), else in `folder`. The folders are
    // the caller's and must stay open until the batch is committed or gone. Returns the
    // file's number in the batch, or the failure in plain words (the batch stays usable).
    // Safe to call from several threads at once.
    platform::Result<long> add(const platform::Directory& folder, const std::string& name,
                               std::string_view bytes, unsigned mode,
                               const platform::Directory* staging = nullptr);
    // Drops a staged file again, by its number.
    void drop(long number);
    size_t size() const;

    // Flushes every staged file, renames them onto their targets and flushes their folders.
    // The failure of the first step that failed: then no file was renamed unless the flush
    // of all of them held, and each target is whole either way.
    platform::Result<void> commit();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace league
