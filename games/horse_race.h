// The horse race: the stable, the field of five with their odds, and the race steps.
#pragma once

#include <cstdint>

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
// Draws a new field of five different names with their odds from the random generator.
void draw_new_field(HorseField& field);
// The horse that steps for a draw r in 0 to totalWeight - 1: horse i takes weight[i]
// values in turn.
int16_t pick_horse(const HorseField& field, int r);
// Draws the horse image i (0-4) at position p (0-35).
void draw_horse(int i, int p);
