// The horse race on plain values: the stable, the field of five with their odds drawn from
// a source of draws, the race as one step per draw, and the payout. The screen
// (games/horse_race.h) draws the track and the horses.
#pragma once

#include <cstdint>
#include <string>

#include "games/random_source.h"

namespace games {

constexpr int kStableSize = 32;
constexpr int kHorses = 5;
constexpr int kFinish = 35;  // position at which a horse has won

extern const char kStable[kStableSize][13];  // 12 characters, blank padded

struct HorseField {
    int16_t name[kHorses];    // stable index
    int16_t odds[kHorses];    // 1 to 4, read "n/1"
    int16_t weight[kHorses];  // 11 - odds
    int16_t totalWeight;
};

// Lowers every horse's odds by 1 (weights up by 1) until one has odds 1.
void lower_odds(HorseField& field);
// Draws a new field of five different names with their odds from `draw`: for each horse in
// turn, draws until (draw AND 31) names a horse not yet in the field, then one draw gives
// its odds, (draw AND 3) + 1; the odds are then lowered.
void draw_new_field(HorseField& field, const RandomSource& draw);
// The horse that steps for a draw r in 0 to totalWeight - 1: horse i takes weight[i]
// values in turn.
int16_t pick_horse(const HorseField& field, int r);

// One race from the start: a step per draw until a horse reaches the finish.
struct HorseRace {
    int16_t position[kHorses] = {};  // 0 to kFinish
    int16_t winner = -1;             // the first horse to reach the finish

    // The horse picked by `draw` modulo the total weight moves one place on; returns it.
    int16_t step(const HorseField& field, int draw);
    bool over() const { return winner >= 0; }
};

// What a bet of `bet` on horse `chosen` brings back (its stake already taken) when
// `winner` won: the stake and the odds times the stake, or nothing.
int32_t horse_race_payout(const HorseField& field, int16_t chosen, int16_t winner, int32_t bet);
// The result shown after the race.
std::string horse_race_message(int16_t chosen, int16_t winner);

}  // namespace games
