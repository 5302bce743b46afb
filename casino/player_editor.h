// The sysop's player editor, entered with Ctrl-E from the game menu.
#pragma once

#include "casino/door_state.h"
#include "data/data_state.h"
#include "ui/screen_style.h"

namespace casino {

// What a Ctrl-E at the game menu comes to.
enum class EditorAccess {
    kGranted,    // the password was given, now or earlier this run: the editor opens
    kRefused,    // not the sysop, or a wrong password: back to the menu
    kVisitEnds,  // a line event came at the password or during the pause after a wrong one
};

// Asks for the password of the casinoConfig of `files` unless `editor` says it was given
// this run, the entry or the refusal logged.
EditorAccess request_editor(EditorFlags& editor, const data::CasinoFiles& files,
                            const data::VisitRecords& visit);
// The editor on the visit's records in CSPLAYER.DAT of `files`, the sysop named in its
// casinoConfig, drawn with `style` (a new mode of the sysop's own is loaded into it): true
// when the line went and the visit ends, false back to the menu.
bool run_player_editor(data::CasinoFiles& files, data::VisitRecords& visit, ui::ScreenStyle& style);

}  // namespace casino
