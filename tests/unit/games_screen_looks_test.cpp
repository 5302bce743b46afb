// The framed games' looks, one row per game number: header colour, rule colour, frame
// colour in mode 3 and limit text.
#include <gtest/gtest.h>

#include "games/game_screens.h"

namespace {

// Rows are fetched by game number, 1 to 5, and the name then shows that the right look came back.
// Keno is the odd row: no limit text, limit column 0, and a rule colour of 15 beside an IBM colour
// of 4, where the other four have the two equal.
TEST(GameLooks, OneRowPerFramedGame) {
    struct Row {
        int game;
        const char* name;
        int16_t header, rule, ruleIbmColour;
        const char* frame;
        const char* limit;
        int16_t limitColumn;
    } rows[] = {
        {1, "HIGH / LOW", 3, 11, 11, "\033[1;36m", "Mise limite de : $5000", 57},
        {2, "BACCARAT!", 2, 10, 10, "\033[1;32m", "Mise Limite de : $5000", 57},
        {3, "POKER", 5, 13, 13, "\033[1;35m", "Mise Limite de : $500", 58},
        {4, "KENO", 4, 15, 4, "\033[31m", nullptr, 0},
        {5, "BLACKJACK", 1, 9, 9, "\033[1;34m", "Mise Limite de : $5000", 57},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const games::GameLook& look = games::game_look(r.game);
        EXPECT_STREQ(look.name, r.name);
        EXPECT_EQ(look.headerColour, r.header);
        EXPECT_EQ(look.ruleColour, r.rule);
        EXPECT_EQ(look.ruleColourIbmColour, r.ruleIbmColour);
        EXPECT_STREQ(look.colours.frame, r.frame);
        EXPECT_STREQ(look.colours.name, "\033[1;37m");
        if (r.limit == nullptr) {
            EXPECT_EQ(look.limitText, nullptr);
        } else {
            EXPECT_STREQ(look.limitText, r.limit);
        }
        EXPECT_EQ(look.limitColumn, r.limitColumn);
    }
}

TEST(GameLooksDeathTest, OnlyTheFramedGamesHaveOne) {
    // 0 and 6 lie just outside the two ends of the range. EXPECT_DEATH runs the call in a child
    // process, so the test itself goes on; the empty pattern accepts whatever that process prints.
    EXPECT_DEATH(games::game_look(0), "");
    EXPECT_DEATH(games::game_look(6), "");  // the horse race draws its own screen
}

}  // namespace
