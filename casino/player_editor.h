// The sysop's player editor, entered with Ctrl-E from the game menu.
#pragma once

#include <cstdint>

#include "casino/door_state.h"
#include "data/data_state.h"
#include "ui/screen_style.h"

// Asks for the password of the casinoConfig of `files` unless `editor` says it was given
// this run, the entry or the refusal logged: 1 granted, 0 refused, -1 line event.
int16_t request_editor(EditorFlags& editor, const CasinoFiles& files, const VisitRecords& visit);
// The editor on the visit's records in CSPLAYER.DAT of `files`, the sysop named in its
// casinoConfig, drawn with `style` (a new mode of the sysop's own is loaded into it): 0 back
// to the menu, non-zero the visit ends.
int16_t run_player_editor(CasinoFiles& files, VisitRecords& visit, ui::ScreenStyle& style);
