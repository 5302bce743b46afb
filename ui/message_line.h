// The message line of every screen: row 22 from column 1, where results, refusals, line
// events and prompts are shown and wiped again.
#pragma once

#include <cstdint>

#include "data/player_record.h"

namespace ui {

constexpr int kMessageColumn = 1;
constexpr int kMessageRow = 22;

// Wipes the message line (or another `row`) from column 1.
void clear_message_line(int row = kMessageRow);
// Waits n x PauseFactor seconds (PauseFactor = the player's pauseIndex + 1, 1 to 5).
void pause_result(const data::PlayerRecord& player, int n);
// A result or refusal: at (1, row) the text, pause_result(player, pause), then the line
// cleared.
void show_message(const data::PlayerRecord& player, const char* text, int row = kMessageRow,
                  int pause = 2);
// At (1, 22) the text for `seconds` seconds whatever the pause setting, then the line
// cleared (the sysop's editor).
void show_message_seconds(const char* text, int seconds);
// `text` at (column, row).
void put_at(int column, int row, const char* text);

}  // namespace ui
