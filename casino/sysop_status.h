// The end of the start-up: the sysop recognised by his name (he may open the editor), and
// the status bar of the local console.
#pragma once

#include <cstdint>

#include "casino/door_state.h"
#include "data/data_state.h"
#include "data/player_record.h"
#include "terminal/caller_info.h"

namespace casino {

// Opens the editor to `currentPlayer` (in `editor`) when he bears the sysop's name of
// `casinoConfig`, and tells him so.
void recognise_sysop(EditorFlags& editor, const data::CasinoConfig& casinoConfig,
                     const data::PlayerRecord& currentPlayer);
// The status bar of the local console for `currentPlayer` on the line of `callerInfo`.
void draw_status_bar(const data::PlayerRecord& currentPlayer,
                     const terminal::CallerInfo& callerInfo);

}  // namespace casino
