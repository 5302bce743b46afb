// The stable, the drawing of a field, the race's steps and the payout.
#include "games/horse_race_rules.h"

#include <cstdio>

namespace games {

const char kStable[kStableSize][13] = {
    "Annabelle   ", "Bar Hopper  ", "Blossom     ", "Bullet      ", "Calif. Girl ", "Cleopatra   ",
    "Determined  ", "Dreamer     ", "Elsewhere   ", "Fire Storm  ", "Golden Girl ", "Grey Lady   ",
    "Hot Dog     ", "Just Lucky  ", "Katie       ", "Last Chance ", "Lightning   ", "Lucky Streak",
    "Morning Star", "No Guarantee", "Ogre        ", "Prancer     ", "Quicksilver ", "Rain Dancer ",
    "Shamrock    ", "Silver Shoes", "Socrates    ", "Tap Dancer  ", "Torpedo     ", "Under Rated ",
    "Velvet      ", "Warlord     ",
};

void lower_odds(HorseField& field) {
    for (;;) {
        for (int i = 0; i < kHorses; ++i) {
            if (field.odds[i] == 1) return;
        }
        for (int i = 0; i < kHorses; ++i) {
            --field.odds[i];
            ++field.weight[i];
        }
        field.totalWeight = static_cast<int16_t>(field.totalWeight + kHorses);
    }
}

void draw_new_field(HorseField& field, const RandomSource& draw) {
    bool used[kStableSize] = {};
    field.totalWeight = 0;
    for (int i = 0; i < kHorses; ++i) {
        int name;
        do {
            name = draw() & 31;
        } while (used[name]);
        used[name] = true;
        field.name[i] = static_cast<int16_t>(name);
        field.odds[i] = static_cast<int16_t>((draw() & 3) + 1);
        field.weight[i] = static_cast<int16_t>(11 - field.odds[i]);
        field.totalWeight = static_cast<int16_t>(field.totalWeight + field.weight[i]);
    }
    lower_odds(field);
}

int16_t pick_horse(const HorseField& field, int r) {
    for (int i = 0; i < kHorses - 1; ++i) {
        if (r < field.weight[i]) return static_cast<int16_t>(i);
        r -= field.weight[i];
    }
    return kHorses - 1;
}

int16_t HorseRace::step(const HorseField& field, int draw) {
    int16_t horse = pick_horse(field, draw % field.totalWeight);
    ++position[horse];
    if (position[horse] >= kFinish && winner < 0) winner = horse;
    return horse;
}

int32_t horse_race_payout(const HorseField& field, int16_t chosen, int16_t winner, int32_t bet) {
    return winner == chosen ? bet * (field.odds[winner] + 1) : 0;
}

std::string horse_race_message(int16_t chosen, int16_t winner) {
    if (winner == chosen) return "Felicatation, Vous avez choisi le Cheval Gagnant!";
    char text[80];
    std::snprintf(text, sizeof text, "Desolee, Le Gagnant est le Cheval #%d.", winner + 1);
    return text;
}

}  // namespace games
