// The horse race: the odds of a field, the weighted pick of the stepping horse and the
// drawing of a field from the generator.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "games/horse_race.h"
#include "support/installed_door.h"
#include "terminal/random.h"

using namespace games;

namespace {

// Names are simply 0 to 4, and each weight is 11 minus the odds, so odds 1 weigh 10 and odds 4
// weigh 7. The odds are stored as given, without lowering, so a field with no favourite can be
// handed to lower_odds.
HorseField field_with_odds(const std::array<int, 5>& odds) {
    HorseField field{};
    for (int i = 0; i < kHorses; ++i) {
        field.name[i] = static_cast<int16_t>(i);
        field.odds[i] = static_cast<int16_t>(odds[i]);
        field.weight[i] = static_cast<int16_t>(11 - odds[i]);
        field.totalWeight = static_cast<int16_t>(field.totalWeight + field.weight[i]);
    }
    return field;
}

TEST(HorseField, OddsAreLoweredUntilAFavouriteHasOddsOne) {
    struct Case {
        std::array<int, 5> drawn, odds, weights;
        int total;
    };
    // All five odds drop by the same amount until the smallest is 1, and the weights and total
    // follow. Drawn 4, 3, 4, 3, 4 drops by two to 2, 1, 2, 1, 2, giving weights 9, 10, 9, 10, 9
    // and total 47. The last row already holds a 1 and stays unchanged.
    const Case cases[] = {
        {{3, 4, 2, 4, 3}, {2, 3, 1, 3, 2}, {9, 8, 10, 8, 9}, 44},
        {{1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {10, 10, 10, 10, 10}, 50},
        {{4, 4, 4, 4, 4}, {1, 1, 1, 1, 1}, {10, 10, 10, 10, 10}, 50},
        {{4, 3, 4, 3, 4}, {2, 1, 2, 1, 2}, {9, 10, 9, 10, 9}, 47},
        {{1, 4, 2, 3, 4}, {1, 4, 2, 3, 4}, {10, 7, 9, 8, 7}, 41},
    };
    for (const Case& c : cases) {
        HorseField field = field_with_odds(c.drawn);
        lower_odds(field);
        for (int i = 0; i < kHorses; ++i) {
            EXPECT_EQ(field.odds[i], c.odds[i]) << i;
            EXPECT_EQ(field.weight[i], c.weights[i]) << i;
        }
        EXPECT_EQ(field.totalWeight, c.total);
    }
}

TEST(HorseField, PickFollowsTheWeightsInTurn) {
    HorseField field = field_with_odds({3, 4, 2, 4, 3});
    lower_odds(field);  // weights 9, 8, 10, 8, 9
    struct Case {
        int r, horse;
    };
    // The running sums of the weights are 9, 17, 27, 35 and 44, and a horse owns the values below
    // its own sum and from the previous one up. Each pair tests both ends of one horse's range: 8
    // is still horse 0, 9 is already horse 1. Valid values run from 0 to 43.
    const Case cases[] = {{0, 0},  {8, 0},  {9, 1},  {16, 1}, {17, 2},
                          {26, 2}, {27, 3}, {34, 3}, {35, 4}, {43, 4}};
    for (const Case& c : cases) EXPECT_EQ(pick_horse(field, c.r), c.horse) << c.r;
}

TEST(HorseField, DrawnFieldsHaveFiveNamesAndAFavourite) {
    terminal::seed_random(1);
    for (int round = 0; round < 200; ++round) {
        HorseField field{};
        draw_new_field(field);
        // A set drops duplicates, so a size of five proves that no name was drawn twice.
        std::set<int> names;
        int favourites = 0, total = 0;
        for (int i = 0; i < kHorses; ++i) {
            names.insert(field.name[i]);
            EXPECT_GE(field.odds[i], 1);
            EXPECT_LE(field.odds[i], 4);
            EXPECT_EQ(field.weight[i], 11 - field.odds[i]);
            favourites += field.odds[i] == 1;
            total += field.weight[i];
        }
        EXPECT_EQ(names.size(), 5u);
        EXPECT_GE(favourites, 1);
        EXPECT_EQ(field.totalWeight, total);
    }
    // The generator's state is shared by the whole program, so it is put back to state 1 for
    // whatever runs next.
    terminal::seed_random(1);
}

TEST(HorseStable, NamesAreTwelveCharacters) {
    for (const char* name : kStable) EXPECT_EQ(std::string(name).size(), 12u) << name;
    EXPECT_STREQ(kStable[0], "Annabelle   ");
    EXPECT_STREQ(kStable[17], "Lucky Streak");
    EXPECT_STREQ(kStable[31], "Warlord     ");
}

}  // namespace

// ---- Races run through the game's screen ---------------------------------------------------

#include "data/data_state.h"
#include "games/games.h"
#include "games_play_fixture.h"

namespace {

using HorsePlay = GamePlay;

TEST_F(HorsePlay, TypedBetBecomesTheDefaultEvenWhenRefused) {
    // Both bets are refused, 2000 for the limit and 0 as illegal, so no race is run and the money
    // stays at 10000. The second prompt must already offer 2000 in brackets.
    keys("\r2000\r\r0\r1\r");
    EXPECT_EQ(play_horse_race(seat()), PlayOutcome::kBackToMenu);
    EXPECT_EQ(count("Desolee, la mise limite est de $1000.\a"), 1);
    EXPECT_EQ(count("Desolee, la mise est ilegal.\a"), 1);
    EXPECT_NE(out().find(at(1, 23) + "Combien d'argents voulez-vous miser [2000]: "),
              std::string::npos);
    EXPECT_EQ(visit_records().currentPlayer.money, 10000);
}

TEST_F(HorsePlay, RaceOnHorseOnePaysTheOddsPlusTheStake) {
    // The field the game will draw first, from the same generator state.
    HorseField field{};
    // This uses up draws from state 1, so the generator is seeded again below; otherwise the game
    // would draw a different field.
    draw_new_field(field);
    terminal::seed_random(1);
    keys("\r100\r1\r");
    EXPECT_EQ(play_horse_race(seat()), PlayOutcome::kBackToMenu);
    EXPECT_NE(out().find(std::string(kStable[field.name[0]])), std::string::npos);
    bool won = out().find("Felicatation, Vous avez choisi le Cheval Gagnant!") != std::string::npos;
    if (!won) {
        EXPECT_NE(out().find("Desolee, Le Gagnant est le Cheval #"), std::string::npos);
    }
    // The stake leaves first and a win returns it with the odds: at odds 3, 10000 - 100 + 400 =
    // 10300.
    EXPECT_EQ(visit_records().currentPlayer.money,
              10000 - 100 + (won ? 100 * (field.odds[0] + 1) : 0));
    EXPECT_NE(out().find(at(16, 18) + "9900        "), std::string::npos);
    // Exactly one horse reached the finish: its image drawn at position 35.
    int finishers = 0;
    // A finisher's image may be drawn more than once, so the comparison with zero counts each
    // horse at most once.
    for (int i = 0; i < kHorses; ++i) finishers += count(at(31 + 35, 4 * i + 2)) > 0;
    EXPECT_EQ(finishers, 1);
}

}  // namespace

namespace {

TEST_F(HorsePlay, AWinAtTheTopOfTheMoneyRangeStopsAtItsBound) {
    // The first field and race of state 1, run ahead to find the winner to bet on.
    HorseField field{};
    draw_new_field(field);
    int position[kHorses] = {};
    int winner = -1;
    // One draw per step, reduced modulo the total weight, must match the game's own use of the
    // generator, or the predicted winner would be wrong.
    while (winner < 0) {
        int horse = pick_horse(field, terminal::random_next() % field.totalWeight);
        if (++position[horse] >= kFinish) winner = horse;
    }
    terminal::seed_random(1);
    visit_records().currentPlayer.money = INT32_MAX;
    // Each "2" moves the choice down one horse from the first, so winner 3 needs "222".
    keys(std::string(size_t(winner), '2') + "\r100\r1\r");
    EXPECT_EQ(play_horse_race(seat()), PlayOutcome::kBackToMenu);
    EXPECT_NE(out().find("Felicatation, Vous avez choisi le Cheval Gagnant!"), std::string::npos);
    // After the stake of 100, even odds 1 pay 200, which would pass the top of the range by 100.
    EXPECT_EQ(visit_records().currentPlayer.money, INT32_MAX);
}

}  // namespace
