// The visit's locks in CSPLAYER.LCK, seen from another node's open of the file: the player's
// byte moves with a new player's slot (the old one let go only once the new one is held),
// the node's byte apart from the players', everything let go at the end.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "data/data_state.h"
#include "data/visit_locks.h"
#include "platform/byte_locks.h"
#include "support/temp_dir.h"

using namespace data;

namespace {

class VisitLocksTest : public ::testing::Test {
  protected:
    VisitLocksTest() {
        int err = 0;
        otherNode = platform::ByteLockFile::open(kVisitLockFile, err);
    }
    ~VisitLocksTest() override { release_visit_locks(locks); }

    // Whether another node could take the byte now (it lets it go again at once).
    bool free_for_another_node(off_t offset) {
        if (otherNode->try_lock(offset) != 0) return false;
        otherNode->unlock(offset);
        return true;
    }

    testfs::ScopedDir dir;
    VisitLocks locks;  // this run's, in the directory of the test
    std::unique_ptr<platform::ByteLockFile> otherNode;
    std::string failure;
};

TEST_F(VisitLocksTest, ThePlayersLockMovesWithTheSlot) {
    EXPECT_EQ(lock_visit_player(locks, 3, failure), VisitLock::kTaken);
    EXPECT_EQ(visit_player_record(locks), 3);
    EXPECT_FALSE(free_for_another_node(3));
    EXPECT_EQ(lock_visit_player(locks, 5, failure), VisitLock::kTaken);
    EXPECT_EQ(visit_player_record(locks), 5);
    EXPECT_TRUE(free_for_another_node(3));
    EXPECT_FALSE(free_for_another_node(5));
}

TEST_F(VisitLocksTest, ASlotInAnotherVisitIsInUseAndKeepsTheOldLock) {
    ASSERT_EQ(lock_visit_player(locks, 2, failure), VisitLock::kTaken);
    ASSERT_EQ(otherNode->try_lock(4), 0);
    EXPECT_EQ(lock_visit_player(locks, 4, failure), VisitLock::kInUse);
    EXPECT_EQ(visit_player_record(locks), 2);
    EXPECT_FALSE(free_for_another_node(2));
}

TEST_F(VisitLocksTest, NodesAndPlayersAreApartAndAllGoAtTheEnd) {
    EXPECT_EQ(lock_visit_node(locks, 3, failure), VisitLock::kTaken);
    EXPECT_TRUE(free_for_another_node(3));  // player 3 is not node 3
    EXPECT_EQ(lock_visit_player(locks, 3, failure), VisitLock::kTaken);
    EXPECT_EQ(lock_visit_node(locks, -1, failure), VisitLock::kTaken);  // any node number has a byte
    release_visit_locks(locks);
    EXPECT_TRUE(free_for_another_node(3));
    EXPECT_EQ(visit_player_record(locks), 0);
    EXPECT_EQ(lock_visit_player(locks, 0, failure), VisitLock::kFailed);  // no such record
}

}  // namespace
