// The registration of a new player, and of a broke one again: the nickname (unique, case
// aside), the graphics mode, and the record set up with $10000.
#pragma once

#include "bbs/bbs_state.h"
#include "casino/login.h"
#include "data/data_state.h"
#include "data/player_record.h"
#include "ui/screen_style.h"

namespace casino {

// A broke player is told that he is created again.
void announce_new_player_again(const data::PlayerRecord& currentPlayer,
                               ui::ScreenStyle& screenStyle);
// Asks until the nickname of `visit`'s player is free among the records of `files` (or
// empty: the name without its trailing blanks); a line event ends the program in
// `screenStyle` handing over to `supervisor`.
void choose_nickname(data::CasinoFiles& files, data::VisitRecords& visit, const char* name,
                     const ui::ScreenStyle& screenStyle, const bbs::SupervisorState& supervisor);
// The mode of `visit`'s player asked until one of the four is chosen, its style loaded into
// `screenStyle`; a line event ends the program in that style handing over to `supervisor`.
void choose_graphics_mode(data::CasinoFiles& files, data::VisitRecords& visit,
                          ui::ScreenStyle& screenStyle, const bbs::SupervisorState& supervisor);
// The record of the visit: a new player's slot and name, and every player's new start.
void set_up_record(data::VisitRecords& visit, bool newPlayer, const Search& s, const char* name);

}  // namespace casino
