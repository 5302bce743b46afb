// The sysop's recognition and the status bar.
#include "casino/sysop_status.h"

#include <cstdio>

#include "casino/door_state.h"
#include "data/casino_config.h"
#include "data/data_state.h"
#include "data/player_record.h"
#include "data/player_slot.h"
#include "terminal/caller_info.h"
#include "terminal/output.h"
#include "terminal/terminal_state.h"
#include "terminal/time_routines.h"

namespace casino {

void recognise_sysop(EditorFlags& editor, const data::CasinoConfig& casinoConfig,
                     const data::PlayerRecord& currentPlayer) {
    if (!data::same_player_name(currentPlayer.name, casinoConfig.sysopName)) return;
    editor.editorAllowed = true;
    terminal::put_string("Acces a l'editeur accorder...\r\n");
    terminal::put_string("Entrez CTRL E dans le MENU PRINCIPAL pour entrer dans l'EDITEUR.");
    terminal::wait_seconds(6);
}

void draw_status_bar(const data::PlayerRecord& currentPlayer,
                     const terminal::CallerInfo& callerInfo) {
    char text[81];
    if (callerInfo.comPort != 0) {
        std::snprintf(text, sizeof text, "%29sCasino de Tolvane%22sEdition 1.30", "", "");
        for (int i = 0; i < 18 && currentPlayer.name[i] != '\0'; ++i)
            text[i] = currentPlayer.name[i];
    } else {
        std::snprintf(text, sizeof text, "Casino de Tolvane%51sEdition 1.30", "");
    }
    terminal::set_status_line(text, 15, 6);
    terminal::draw_status_line();
}

}  // namespace casino
