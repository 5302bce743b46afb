// The sysop's player editor, entered with Ctrl-E from the game menu.
#pragma once

#include <cstdint>

#include "casino/door_state.h"
#include "data/data_state.h"
#include "ui/screen_style.h"

// Asks for the password of `casinoConfig` unless `editor` says it was given this run: 1
// granted, 0 refused, -1 line event.
int16_t request_editor(EditorFlags& editor, const CasinoConfig& casinoConfig);
// The editor on the visit's records, the sysop named in `config`, drawn with `style` (a new
// mode of the sysop's own is loaded into it): 0 back to the menu, non-zero the visit ends.
int16_t run_player_editor(VisitRecords& visit, const CasinoConfig& config, ui::ScreenStyle& style);
