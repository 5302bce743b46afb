// What the data-file tests share: a fresh casino directory for each test, whole-file reads
// and writes, the stored bytes of a player record, the checks of what an open gave, and a
// second process that holds a file the way another node would.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/player_record.h"
#include "data/shared_file.h"
#include "support/temp_dir.h"

namespace testdir {

using ScopedCasinoDir = testfs::ScopedDir;
using testfs::read_all;
using testfs::write_all;

// A player record as it is stored in CSPLAYER.DAT.
inline std::string bytes_of(const data::PlayerRecord& r) {
    uint8_t raw[data::kPlayerRecordSize];
    data::encode_player(r, raw);
    return std::string(reinterpret_cast<const char*>(raw), sizeof raw);
}

// An open, switch or restore that succeeded; a failure shows its text.
inline ::testing::AssertionResult opened(const platform::Result<void>& result) {
    if (result) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << result.failure().text();
}

// The system's error an open failed with; 0 when it succeeded.
inline int open_errno(const platform::Result<void>& result) {
    return result ? 0 : result.failure().sysErrno;
}

// An open whose every attempt was refused (not "exists", "no free handle" or "not found").
inline bool refused(const platform::Result<void>& result) {
    return !result && data::shared_open_refused(result.failure());
}

inline void set_path(data::SharedFile& file, const std::string& path) {
    std::snprintf(file.path, sizeof file.path, "%s", path.c_str());
}

// A second process that opens a file in a given mode and holds it until released.
class OtherNode {
  public:
    OtherNode(const char* path, int mode) {
        if (::pipe(toChild_) != 0 || ::pipe(fromChild_) != 0) std::abort();
        pid_ = ::fork();
        if (pid_ == 0) {
            data::SharedFile file;
            set_path(file, path);
            char answer = data::open_shared(file, mode, 1, 0).ok() ? 'y' : 'n';
            if (::write(fromChild_[1], &answer, 1) != 1) ::_exit(2);
            char go;
            if (::read(toChild_[0], &go, 1) < 0) ::_exit(2);
            data::close_shared(file);
            ::_exit(0);
        }
        char answer = 'n';
        if (::read(fromChild_[0], &answer, 1) != 1) answer = 'n';
        holds_ = answer == 'y';
    }
    ~OtherNode() { release(); }
    bool holds() const { return holds_; }
    void release() {
        if (pid_ <= 0) return;
        char go = 'x';
        if (::write(toChild_[1], &go, 1) != 1) std::abort();
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        for (int fd : {toChild_[0], toChild_[1], fromChild_[0], fromChild_[1]}) ::close(fd);
    }

  private:
    pid_t pid_ = -1;
    int toChild_[2] = {-1, -1};
    int fromChild_[2] = {-1, -1};
    bool holds_ = false;
};

}  // namespace testdir
