/*
 * Keeps one byte lock for the node and one for the player record, both in the same lock file,
 * which is opened at the first request and then reused. A request answers at once with taken, in
 * use or failed, and only a failure fills in the reason.
 */
#include "data/visit_locks.h"

#include <cerrno>
#include <memory>
#include <utility>

#include "data/data_state.h"
#include "platform/byte_locks.h"
#include "platform/sysop_report.h"

namespace data {

namespace {

// 98304, above the highest player byte, 32767, so a node and a record never share a byte.
constexpr off_t kNodeBytes = 65536 + 32768;

// The byte of `offset`: taken, in use, or the reason it cannot be had.
VisitLock take(VisitLocks& locks, off_t offset, platform::ByteLock& into, std::string& failure) {
    std::unique_ptr<platform::ByteLockFile>& lockFile = locks.lockFile;
    int err = 0;
    if (!lockFile) lockFile = platform::ByteLockFile::open(kVisitLockFile, err);
    if (!lockFile) {
        failure = platform::path_error(kVisitLockFile, err);
        return VisitLock::kFailed;
    }
    // A byte this run already holds is not locked a second time.
    if (into.held() && into.offset() == offset) return VisitLock::kTaken;
    platform::ByteLock taken = lockFile->lock(offset, err);
    if (err == EAGAIN) return VisitLock::kInUse;
    if (err != 0) {
        failure = platform::path_error(kVisitLockFile, err);
        return VisitLock::kFailed;
    }
    // Reached only with the new lock in hand; on the earlier returns `into` is unchanged.
    into = std::move(taken);
    return VisitLock::kTaken;
}

}  // namespace

VisitLock lock_visit_node(VisitLocks& locks, int node, std::string& failure) {
    return take(locks, kNodeBytes + node, locks.nodeLock, failure);
}

VisitLock lock_visit_player(VisitLocks& locks, int record, std::string& failure) {
    // Checked before the file is touched; a larger number could reach the node bytes.
    if (record < 1 || record > 32767) {
        failure = "record " + std::to_string(record) + " has no place in the file";
        return VisitLock::kFailed;
    }
    // Tested here because take() sees only the empty `next`, not the lock already held.
    if (locks.playerLock.held() && locks.playerLock.offset() == record) return VisitLock::kTaken;
    // Taken on a lock of its own first, so the old one goes only once the new one is held.
    platform::ByteLock next;
    VisitLock result = take(locks, record, next, failure);
    // The visit keeps its former record when the new one cannot be had.
    if (result != VisitLock::kTaken) return result;
    locks.playerLock.release();
    locks.playerLock = std::move(next);
    locks.playerRecord = record;
    return result;
}

int visit_player_record(const VisitLocks& locks) {
    return locks.playerLock.held() ? locks.playerRecord : 0;
}

void release_visit_locks(VisitLocks& locks) {
    locks.release();
}

}  // namespace data
