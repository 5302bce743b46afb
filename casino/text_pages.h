// The text files sent to the caller at start-up as they are stored: MIRABET.NEW to a new
// player, paged; the documentation, paged or whole for a capture; the title screen of a
// returning player in his graphics mode.
#pragma once

#include "bbs/bbs_state.h"
#include "casino/door_state.h"
#include "data/data_state.h"
#include "data/player_record.h"
#include "ui/screen_style.h"

namespace casino {

// MIRABET.NEW, 21 lines a page, then the question whether to play, its answer cut into
// `words`; "N" or a line event ends the program (`files` closed) in `screenStyle` handing over to
// `supervisor`. A file that cannot be read is logged with `visit`'s date.
void show_news_and_ask_to_play(data::CasinoFiles& files, data::VisitRecords& visit,
                               TypedWords& words, const ui::ScreenStyle& screenStyle,
                               const bbs::SupervisorState& supervisor);
// The documentation menu of the casinoConfig of `files`: read it paged, capture it whole,
// or go on without it; a line event ends the program in `screenStyle` handing over to
// `supervisor`.
void documentation_menu(data::CasinoFiles& files, data::VisitRecords& visit,
                        const ui::ScreenStyle& screenStyle, const bbs::SupervisorState& supervisor);
// The title screen of `visit`'s returning player; a key stops it and the pause after it.
// The style of his mode is loaded into `screenStyle` after it.
void show_title(const data::CasinoFiles& files, const data::VisitRecords& visit,
                ui::ScreenStyle& screenStyle);

}  // namespace casino
