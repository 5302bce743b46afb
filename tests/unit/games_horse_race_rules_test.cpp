// The horse race's rules on plain values: the field and the race as functions of the draws
// given to them, and the payout; no screen and no line.
#include <gtest/gtest.h>

#include <vector>

#include "games/horse_race_rules.h"
#include "support/scripted_draws.h"

using namespace games;

namespace {

using testdraws::ScriptedDraws;

TEST(HorseRaceRules, FieldFromTheDraws) {
    // Per horse: name draws until a new one (AND 31), then the odds draw ((AND 3) + 1).
    ScriptedDraws script({
        7, 2,             // horse 1: "Dreamer", odds 3
        7 + 32, 3, 4,     // horse 2: 7 again (thrown away), then 3 "Bullet", odds 1
        31, 1,            // horse 3: "Warlord", odds 2
        64 + 7, 3, 0, 6,  // horse 4: 7 and 3 again, then 0 "Annabelle", odds 3
        16, 32767,        // horse 5: "Lightning", odds 4
    });
    HorseField field{};
    draw_new_field(field, script.source());
    const int16_t names[kHorses] = {7, 3, 31, 0, 16};
    const int16_t odds[kHorses] = {3, 1, 2, 3, 4};  // a favourite already: not lowered
    EXPECT_EQ(script.used(), 13u);
    for (int i = 0; i < kHorses; ++i) {
        EXPECT_EQ(field.name[i], names[i]) << i;
        EXPECT_EQ(field.odds[i], odds[i]) << i;
    }
    EXPECT_EQ(field.totalWeight, 8 + 10 + 9 + 8 + 7);
    EXPECT_STREQ(kStable[field.name[1]], "Bullet      ");
    EXPECT_STREQ(kStable[field.name[4]], "Lightning   ");
}

TEST(HorseRaceRules, OddsLoweredUntilAFavourite) {
    struct Case {
        std::vector<int> draws;  // name, odds for each horse
        int16_t odds[kHorses];
        int16_t total;
    } cases[] = {
        // Drawn 3, 4, 2, 4, 3: lowered by one to 2, 3, 1, 3, 2; weights 9, 8, 10, 8, 9.
        {{0, 2, 1, 3, 2, 1, 3, 3, 4, 2}, {2, 3, 1, 3, 2}, 44},
        // Five of odds 1: no lowering, weights 10.
        {{0, 0, 1, 4, 2, 8, 3, 12, 4, 16}, {1, 1, 1, 1, 1}, 50},
        // Five of odds 4: lowered three times.
        {{0, 3, 1, 7, 2, 11, 3, 15, 4, 19}, {1, 1, 1, 1, 1}, 50},
    };
    for (const Case& c : cases) {
        ScriptedDraws script(c.draws);
        HorseField field{};
        draw_new_field(field, script.source());
        for (int i = 0; i < kHorses; ++i) {
            EXPECT_EQ(field.odds[i], c.odds[i]) << i;
            EXPECT_EQ(field.weight[i], 11 - c.odds[i]) << i;
        }
        EXPECT_EQ(field.totalWeight, c.total);
    }
}

HorseField even_field() {
    HorseField field{};
    for (int i = 0; i < kHorses; ++i) {
        field.name[i] = int16_t(i);
        field.odds[i] = int16_t(i % 4 + 1);  // 1, 2, 3, 4, 1
        field.weight[i] = int16_t(11 - field.odds[i]);
        field.totalWeight = int16_t(field.totalWeight + field.weight[i]);
    }
    return field;  // weights 10, 9, 8, 7, 10: total 44
}

TEST(HorseRaceRules, EachStepMovesTheHorseOfTheDrawModuloTheWeights) {
    HorseField field = even_field();
    ASSERT_EQ(field.totalWeight, 44);
    struct Case {
        int draw;
        int16_t horse;
    } cases[] = {
        {0, 0},  {9, 0},  {10, 1}, {18, 1}, {19, 2},      {26, 2},   {27, 3},
        {33, 3}, {34, 4}, {43, 4}, {44, 0}, {44 + 27, 3}, {32767, 3}};  // 32767 modulo 44 is 31
    HorseRace race;
    for (const Case& c : cases) {
        int16_t before = race.position[c.horse];
        EXPECT_EQ(race.step(field, c.draw), c.horse) << c.draw;
        EXPECT_EQ(race.position[c.horse], before + 1);
    }
    EXPECT_FALSE(race.over());
}

TEST(HorseRaceRules, TheRaceEndsWhenAHorseReachesTheFinish) {
    HorseField field = even_field();
    HorseRace race;
    for (int i = 0; i < kFinish - 1; ++i) {
        race.step(field, 27);  // horse 4 of the field, #4 on the screen
        race.step(field, 10);  // horse 2
    }
    EXPECT_FALSE(race.over());
    EXPECT_EQ(race.position[3], kFinish - 1);
    EXPECT_EQ(race.step(field, 10), 1);  // horse 2 reaches 35 first
    EXPECT_TRUE(race.over());
    EXPECT_EQ(race.winner, 1);
    EXPECT_EQ(race.position[1], kFinish);
    EXPECT_EQ(race.position[3], kFinish - 1);
}

TEST(HorseRaceRules, PayoutIsTheStakeAndTheOdds) {
    HorseField field = even_field();  // odds 1, 2, 3, 4, 1
    struct Case {
        int16_t chosen, winner;
        int32_t bet, payout;
        const char* message;
    } cases[] = {
        {2, 2, 100, 400, "Felicatation, Vous avez choisi le Cheval Gagnant!"},  // 3/1
        {0, 0, 25, 50, "Felicatation, Vous avez choisi le Cheval Gagnant!"},    // 1/1
        {3, 3, 1000, 5000, "Felicatation, Vous avez choisi le Cheval Gagnant!"},
        {0, 4, 100, 0, "Desolee, Le Gagnant est le Cheval #5."},
        {4, 1, 1000, 0, "Desolee, Le Gagnant est le Cheval #2."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(horse_race_payout(field, c.chosen, c.winner, c.bet), c.payout);
        EXPECT_EQ(horse_race_message(c.chosen, c.winner), c.message);
    }
}

}  // namespace
