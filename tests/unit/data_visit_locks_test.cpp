// The visit's locks in CSPLAYER.LCK, seen from another node's open of the file: the player's
// byte moves with a new player's slot (the old one let go only once the new one is held),
// the node's byte apart from the players', everything let go at the end.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "data/visit_locks.h"
#include "platform/byte_locks.h"
#include "support/temp_dir.h"

namespace {

class VisitLocksTest : public ::testing::Test {
  protected:
    VisitLocksTest() {
        release_visit_locks();  // a lock file an earlier test opened elsewhere
        int err = 0;
        otherNode = platform::ByteLockFile::open(kVisitLockFile, err);
    }
    ~VisitLocksTest() override { release_visit_locks(); }

    // Whether another node could take the byte now (it lets it go again at once).
    bool free_for_another_node(off_t offset) {
        if (otherNode->try_lock(offset) != 0) return false;
        otherNode->unlock(offset);
        return true;
    }

    testfs::ScopedDir dir;
    std::unique_ptr<platform::ByteLockFile> otherNode;
    std::string failure;
};

TEST_F(VisitLocksTest, ThePlayersLockMovesWithTheSlot) {
    EXPECT_EQ(lock_visit_player(3, failure), VisitLock::kTaken);
    EXPECT_EQ(visit_player_record(), 3);
    EXPECT_FALSE(free_for_another_node(3));
    EXPECT_EQ(lock_visit_player(5, failure), VisitLock::kTaken);
    EXPECT_EQ(visit_player_record(), 5);
    EXPECT_TRUE(free_for_another_node(3));
    EXPECT_FALSE(free_for_another_node(5));
}

TEST_F(VisitLocksTest, ASlotInAnotherVisitIsInUseAndKeepsTheOldLock) {
    ASSERT_EQ(lock_visit_player(2, failure), VisitLock::kTaken);
    ASSERT_EQ(otherNode->try_lock(4), 0);
    EXPECT_EQ(lock_visit_player(4, failure), VisitLock::kInUse);
    EXPECT_EQ(visit_player_record(), 2);
    EXPECT_FALSE(free_for_another_node(2));
}

TEST_F(VisitLocksTest, NodesAndPlayersAreApartAndAllGoAtTheEnd) {
    EXPECT_EQ(lock_visit_node(3, failure), VisitLock::kTaken);
    EXPECT_TRUE(free_for_another_node(3));  // player 3 is not node 3
    EXPECT_EQ(lock_visit_player(3, failure), VisitLock::kTaken);
    EXPECT_EQ(lock_visit_node(-1, failure), VisitLock::kTaken);  // any node number has a byte
    release_visit_locks();
    EXPECT_TRUE(free_for_another_node(3));
    EXPECT_EQ(visit_player_record(), 0);
    EXPECT_EQ(lock_visit_player(0, failure), VisitLock::kFailed);  // no such record
}

}  // namespace
