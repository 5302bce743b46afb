// A new player's slot is chosen without a lock at the login and written only at the end of
// the visit; two nodes registering at once may have chosen the same one. The save checks the
// slot again while it holds the write lock, so neither player is lost.
#include "data/player_slot.h"

#include <string>

#include "data/data_state.h"
#include "data/player_record.h"
#include "data/shared_file.h"
#include "data/visit_locks.h"
#include "platform/ascii.h"
#include "platform/host.h"

namespace data {

namespace {

constexpr int kNameLength = 31;
constexpr int kMaxRecords = 32767;
constexpr int kLockRetries = 50;
constexpr int kLockRetryMs = 20;

enum class Slot { kPastEnd, kFree, kTaken };

// Slot n as the file holds it now: past the end, free (or the visiting player's), or taken.
Slot slot_state(SharedFile& playerFile, const PlayerRecord& currentPlayer, int n) {
    uint8_t raw[kPlayerRecordSize];
    if (!shared_seek(playerFile, int32_t(n - 1) * kPlayerRecordSize)) return Slot::kPastEnd;
    if (shared_read(playerFile, raw, sizeof raw) != sizeof raw) return Slot::kPastEnd;
    PlayerRecord held = decode_player(raw);
    if (held.recordNumber == 0 || same_player_name(held.name, currentPlayer.name)) {
        return Slot::kFree;
    }
    return Slot::kTaken;
}

}  // namespace

bool same_player_name(const char* a, const char* b) {
    return platform::ascii_same_text(a, b, kNameLength);
}

namespace {

// A slot another node's visit holds (a new player there who has not been saved yet) is no
// place to move to.
bool held_by_another_visit(VisitLocks& locks, int n) {
    std::string failure;
    return lock_visit_player(locks, n, failure) == VisitLock::kInUse;
}

}  // namespace

void confirm_player_slot(SharedFile& playerFile, VisitRecords& visit, VisitLocks& locks) {
    if (visit.currentRecord <= 0 ||
        slot_state(playerFile, visit.currentPlayer, visit.currentRecord) != Slot::kTaken) {
        return;
    }
    int n = 1;
    while (n < kMaxRecords &&
           (slot_state(playerFile, visit.currentPlayer, n) == Slot::kTaken ||
            held_by_another_visit(locks, n))) {
        ++n;
    }
    visit.currentRecord = int16_t(n);
    visit.currentPlayer.recordNumber = int16_t(n);
}

platform::Result<void> switch_to_update_waiting(SharedFile& file) {
    platform::Result<void> result = switch_shared_mode(file, kModeUpdate, 1, 0);
    // Retries open again without a new switch, so that the saved mode and position of the
    // first one stay for restore_shared_mode.
    for (int i = 0; !result && shared_open_refused(result.failure()) && i < kLockRetries; ++i) {
        platform::host().sleep_ms(kLockRetryMs);
        result = open_shared(file, kModeUpdate, 1, 0);
    }
    return result;
}

}  // namespace data
