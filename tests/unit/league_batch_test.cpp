// The league's durable writes and its strict JSON reader: a batch puts every file in place
// whole and leaves nothing behind; the reader takes what JSON allows and nothing more; a
// board's best players give the league's top as all of them do.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "league/document.h"
#include "league/file_batch.h"
#include "league/json_reader.h"
#include "league/parallel.h"
#include "league/standings.h"
#include "support/temp_dir.h"

namespace {

using namespace league;

// Gives each test a real folder `a` with `.staging` inside it, both held open as Directory
// handles. names() hides `.staging`, so a test can compare what is left in `a` with an exact list
// of files.
class BatchFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = dir_.path().string();
        ASSERT_EQ(::mkdir((root_ + "/a").c_str(), 0755), 0);
        ASSERT_EQ(::mkdir((root_ + "/a/.staging").c_str(), 0755), 0);
        std::string error;
        a_ = platform::Directory::open(root_ + "/a", error);
        staging_ = platform::Directory::open(root_ + "/a/.staging", error);
        ASSERT_TRUE(a_.valid() && staging_.valid()) << error;
    }
    std::string read(const std::string& path) { return testfs::read_all(root_ + "/" + path); }
    std::vector<std::string> names(const std::string& folder) {
        std::vector<std::string> out;
        if (DIR* d = ::opendir((root_ + "/" + folder).c_str())) {
            while (dirent* e = ::readdir(d)) {
                std::string n = e->d_name;
                if (n != "." && n != ".." && n != ".staging") out.push_back(n);
            }
            ::closedir(d);
        }
        // readdir promises no order, and the tests compare with literal lists.
        std::sort(out.begin(), out.end());
        return out;
    }

    // Members are destroyed in reverse order, so both Directory handles go before dir_ does; keep
    // dir_ declared first.
    testfs::ScopedDir dir_;
    std::string root_;
    platform::Directory a_, staging_;
};

// A staged file's number in its batch, -1 for one refused.
long number(const platform::Result<long>& added) {
    return added ? added.value() : -1;
}

TEST_F(BatchFolder, FilesArePutInPlaceTogetherAndNothingIsLeftBehind) {
    {
        // A first batch, finished within its own scope, so that the second has an existing "old"
        // file to replace.
        FileBatch batch;
        platform::Result<long> added = batch.add(a_, "one", "old", 0666);
        ASSERT_GE(number(added), 0) << added.failure().text();
        platform::Result<void> committed = batch.commit();
        ASSERT_TRUE(committed) << committed.failure().text();
    }
    FileBatch batch;
    EXPECT_GE(number(batch.add(a_, "one", "first", 0666)), 0);
    // add() gives the number that drop() wants; after the drop the batch counts two files, not
    // three.
    long dropped = number(batch.add(a_, "two", "dropped", 0666));
    EXPECT_GE(number(batch.add(a_, "three", "made in staging", 0666, &staging_)), 0);
    batch.drop(dropped);
    EXPECT_EQ(batch.size(), 2u);
    // Before the commit only temporary names exist beside the old file.
    EXPECT_EQ(read("a/one"), "old");
    // rfind(..., 0) == 0 asks for a prefix. A leftover ".two." name would fail here, so drop()
    // must already have removed it, and "three" must not show because its temporary file was made
    // in staging.
    for (const std::string& n : names("a"))
        EXPECT_TRUE(n == "one" || n.rfind(".one.", 0) == 0) << n;
    platform::Result<void> committed = batch.commit();
    ASSERT_TRUE(committed) << committed.failure().text();
    EXPECT_EQ(read("a/one"), "first");
    EXPECT_EQ(read("a/three"), "made in staging");
    EXPECT_EQ(names("a"), (std::vector<std::string>{"one", "three"}));
    EXPECT_EQ(names("a/.staging"), std::vector<std::string>{});
}

TEST_F(BatchFolder, ABatchNotCommittedLeavesTheOldFiles) {
    {
        FileBatch batch;
        ASSERT_GE(number(batch.add(a_, "one", "old", 0666)), 0);
        ASSERT_TRUE(batch.commit());
    }
    {
        FileBatch batch;
        // The results are ignored on purpose: whatever was staged, leaving the scope without
        // commit() must remove it and leave "one" alone.
        for (int i = 0; i < 50; ++i) (void)batch.add(a_, "one", "new", 0666, &staging_);
    }
    EXPECT_EQ(read("a/one"), "old");
    EXPECT_EQ(names("a"), (std::vector<std::string>{"one"}));
    EXPECT_EQ(names("a/.staging"), std::vector<std::string>{});
}

TEST(JsonReader, TakesWhatJsonAllowsAndNothingMore) {
    struct Case {
        const char* text;
        bool wellFormed;
    } cases[] = {
        {"{}", true},
        {" [1, -0, 2.5e-3, true, false, null, \"\\u00e9\\ud83d\\ude00\\n\"] ", true},
        {"\xEF\xBB\xBF{\"a\":1}", true},
        {"{\"a\":1,}", false},
        {"[01]", false},
        {"[1.]", false},
        {"[1e999]", false},
        {"[\"\\ud800\"]", false},
        {"[\"\\udc00\"]", false},
        {"[\"\xC0\xAF\"]", false},
        {"[\"\xED\xA0\x80\"]", false},
        {"[\"a\x01\"]", false},
        {"[\"\\x\"]", false},
        {"{\"a\" 1}", false},
        {"{} {}", false},
        {"", false},
        {"tru", false},
    };
    for (const Case& c : cases) EXPECT_EQ(json_well_formed(c.text), c.wellFormed) << c.text;
    // The depth limit is inclusive: kMaxJsonDepth open brackets pass, one more is refused.
    EXPECT_TRUE(
        json_well_formed(std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']')));
    EXPECT_FALSE(json_well_formed(std::string(kMaxJsonDepth + 1, '[') +
                                  std::string(kMaxJsonDepth + 1, ']')));

    // Members by name, whatever their order and escapes; a name twice is refused.
    const char* const names[] = {"b", "a"};
    JsonValue values[2];
    ASSERT_TRUE(json_members(JsonValue("{\"a\": [1,{\"b\":2}], \"x\": \"}\", \"\\u0062\": -7}"),
                             names, 2, values));
    int64_t b = 0;
    EXPECT_TRUE(values[0].integer(b));
    EXPECT_EQ(b, -7);
    EXPECT_TRUE(values[1].is_array());
    EXPECT_FALSE(json_members(JsonValue("{\"a\":1,\"a\":2}"), names, 2, values));
    int64_t n = 0;
    // The first number is 2^63, one more than int64_t holds; the next is exactly its lowest value.
    // 5.0 is refused for its form, though its value is whole.
    EXPECT_FALSE(JsonValue("9223372036854775808").integer(n));
    EXPECT_TRUE(JsonValue("-9223372036854775808").integer(n));
    EXPECT_FALSE(JsonValue("5.0").integer(n));
    std::string s;
    // The limit counts the decoded text: "abcd" has four characters, while a\"b takes four in the
    // source but only three once unescaped.
    EXPECT_FALSE(JsonValue("\"abcd\"").string(s, 3));
    EXPECT_TRUE(JsonValue("\"a\\\"b\"").string(s, 3));
    EXPECT_EQ(s, "a\"b");
}

TEST(LeagueStandings, ABoardsBestGiveTheSameTopAsAllItsPlayers) {
    std::vector<LeaguePlayer> players;
    // Only eleven amounts among 200 players, so ties abound: 18 of them, i = 8, 19 and so on to
    // 195, hold the highest, 10. board_best must settle ties as league_top does, or the two tops
    // would differ.
    for (int i = 0; i < 200; ++i) players.push_back({"p" + std::to_string(i), (i * 37) % 11, ""});
    BoardData all{"a", "A", players};
    BoardData other{"b", "B", {{"q", 5, ""}, {"r", 10, ""}}};
    BoardData best{"a", "A", board_best(std::vector<LeaguePlayer>(players))};
    EXPECT_EQ(best.players.size(), kTopCount);
    std::vector<TableEntry> full = league_top({&all, &other}), cut = league_top({&best, &other});
    ASSERT_EQ(full.size(), cut.size());
    for (size_t i = 0; i < full.size(); ++i) {
        EXPECT_EQ(full[i].player.nickname, cut[i].player.nickname) << i;
        EXPECT_EQ(full[i].board, cut[i].board) << i;
    }
}

TEST(LeagueParallel, EveryIndexOnceAndTheBudgetHeld) {
    std::vector<int> seen(1000, 0);
    // With a budget of 10 and shares of 4, two fit (8) and a third would make 12, so it has to
    // wait even with eight workers.
    ByteBudget budget(10);
    std::atomic<int> held{0}, most{0};
    for_each_index(seen.size(), 8, [&](size_t i) {
        BudgetShare share(budget, 4);
        // The atomic += returns the new total, this share included.
        int now = held += 4;
        int m = most.load();
        // Raises `most` to `now` without a lock. A failed exchange reloads m, so the loop ends
        // once `now` is stored or another thread has stored as much or more.
        while (now > m && !most.compare_exchange_weak(m, now)) {
        }
        ++seen[i];
        // Lowered while `share` is still alive. After its release another thread could add its own
        // 4 first, and `held` would count more than the budget gave out.
        held -= 4;
    });
    for (int s : seen) EXPECT_EQ(s, 1);
    EXPECT_LE(most.load(), 8);
}

}  // namespace
