// The deck, its shuffle from known generator states, and the card pictures.
// Expected orders come from tests/unit/data/deck_shuffle.py, a separate reckoning.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/card_draw.h"
#include "games/deck.h"
#include "games/games_state.h"
#include "support/installed_door.h"
#include "terminal/random.h"
#include "terminal/terminal_state.h"
#include "ui/screen_style.h"

using namespace games;

namespace {

// Checks the real deck and the program's own generator together: resets, shuffles from known
// states, and the card pictures. Deck and generator state are shared by the whole program and both
// shape a shuffle, so SetUp fixes both before each test and TearDown puts them back for whatever
// runs next. Tests read the deck through order(), which turns it into plain numbers.
class DeckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        terminal::terminal_state().randomState = 1;
        reset_deck(table_state().deck);
    }
    void TearDown() override {
        terminal::terminal_state().randomState = 1;
        reset_deck(table_state().deck);
    }
    // Each card becomes 13 x suit + rank, from 0 for the ace of hearts to 51 for the king of
    // spades. The 25 that opens the first shuffle below is 13 x 1 + 12, the king of diamonds.
    static std::vector<int> order() {
        std::vector<int> v;
        for (const Card& c : table_state().deck) v.push_back(13 * c.suit + c.rank);
        return v;
    }
};

TEST_F(DeckTest, ResetSortsBySuitThenRank) {
    // Shuffled first, so that the reset has something to undo.
    permute_deck(table_state().deck);
    reset_deck(table_state().deck);
    EXPECT_EQ(table_state().deck[0].suit, kHearts);
    EXPECT_EQ(table_state().deck[0].rank, kAce);
    EXPECT_EQ(table_state().deck[12].suit, kHearts);
    EXPECT_EQ(table_state().deck[12].rank, kKing);
    EXPECT_EQ(table_state().deck[13].suit, kDiamonds);
    EXPECT_EQ(table_state().deck[13].rank, kAce);
    EXPECT_EQ(table_state().deck[51].suit, kSpades);
    EXPECT_EQ(table_state().deck[51].rank, kKing);
}

// The shuffles below depend on this sequence. First value: 1 x 214013 + 2531011 = 2745024, and
// dropping the low 16 bits leaves 41.
TEST_F(DeckTest, GeneratorStartsAtOne) {
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int e : expected) EXPECT_EQ(terminal::random_next(), e);
}

TEST_F(DeckTest, ShuffleFromStateOne) {
    permute_deck(table_state().deck);
    std::vector<int> expected = {25, 39, 37, 17, 30, 40, 42, 2,  31, 21, 0,  44, 22,
                                 36, 16, 46, 23, 3,  50, 29, 9,  28, 43, 1,  19, 13,
                                 10, 26, 48, 8,  34, 33, 51, 4,  5,  12, 35, 6,  41,
                                 32, 27, 14, 49, 18, 47, 45, 24, 7,  38, 15, 20, 11};
    EXPECT_EQ(order(), expected);
}

TEST_F(DeckTest, ShuffleFromATimerSeed) {
    // Replaces the state 1 from SetUp, so it has to come before the shuffle.
    terminal::seed_random(0x1234);
    permute_deck(table_state().deck);
    std::vector<int> expected = {6,  40, 20, 16, 38, 3,  1,  25, 21, 10, 27, 39, 35,
                                 15, 4,  9,  44, 36, 32, 0,  17, 33, 31, 37, 41, 19,
                                 51, 34, 26, 11, 43, 18, 42, 30, 5,  12, 45, 13, 23,
                                 7,  47, 29, 22, 8,  2,  48, 49, 28, 46, 24, 50, 14};
    EXPECT_EQ(order(), expected);
}

TEST_F(DeckTest, ShufflePermutesTheOrderItFinds) {
    permute_deck(table_state().deck);
    std::vector<int> once = order();
    // No reset in between: this shuffle starts from the order left by the first, with the
    // generator further on.
    permute_deck(table_state().deck);
    std::vector<int> twice = order();
    EXPECT_NE(once, twice);
    // Sorted, the deck must read 0 to 51, which shows that no card was lost or doubled.
    std::sort(twice.begin(), twice.end());
    for (int i = 0; i < kDeckSize; ++i) EXPECT_EQ(twice[i], i);
}

struct PictureCase {
    Card card;
    int mode;
    // Null means the style's grey, used by the framed pictures of modes 0 and 1.
    const char* colour;
    const char* rows[4];
};

TEST_F(DeckTest, CardPictures) {
    // The style is loaded once; the mode handed to card_picture picks the picture.
    ui::load_screen_style(ui_state().screenStyle, 0);
    const std::string grey = ui_state().screenStyle.fgColour[7];
    const PictureCase cases[] = {
        {{kHearts, kAce}, 0, nullptr, {"+---+", "|Ac |", "|   |", "+---+"}},
        {{kDiamonds, kTen}, 1, nullptr, {"+---+", "|10k|", "|   |", "+---+"}},
        {{kClubs, 4}, 0, nullptr, {"+---+", "|5t |", "|   |", "+---+"}},
        {{kSpades, kQueen}, 0, nullptr, {"+---+", "|Qp |", "|   |", "+---+"}},
        {{kDiamonds, kKing}, 2, "\033[0;30;47m", {"K\x04   ", "     ", "     ", "   K\x04"}},
        {{kDiamonds, kKing}, 3, "\033[0;31;47m", {"K\x04   ", "     ", "     ", "   K\x04"}},
        {{kHearts, kTen}, 3, "\033[0;31;47m", {"10\x03  ", "     ", "     ", "  10\x03"}},
        {{kClubs, kJack}, 3, "\033[0;30;47m", {"J\x05   ", "     ", "     ", "   J\x05"}},
        {{kSpades, kAce}, 2, "\033[0;30;47m", {"A\x06   ", "     ", "     ", "   A\x06"}},
    };
    for (const PictureCase& c : cases) {
        // Cast to int so that suit and rank print as numbers, not characters.
        SCOPED_TRACE(testing::Message() << "suit " << int(c.card.suit) << " rank "
                                        << int(c.card.rank) << " mode " << c.mode);
        CardPicture p = card_picture(ui_state().screenStyle, c.card, c.mode);
        EXPECT_EQ(p.colour, c.colour ? std::string(c.colour) : grey);
        // Ranks count from 0, so clubs 4 shows a 5. Mode 3 draws hearts and diamonds in red, where
        // mode 2 keeps diamonds black.
        for (int i = 0; i < 4; ++i) EXPECT_STREQ(p.rows[i], c.rows[i]);
        EXPECT_STREQ(p.end, "\033[0;37;40m");
    }
}

}  // namespace
