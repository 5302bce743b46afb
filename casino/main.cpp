// Interim entry: a local player straight at the game menu, until the start-up and the end
// of the visit exist. Graphics mode from the first argument (0-3).
#include <cstdlib>
#include <cstring>

#include "casino/game_menu.h"
#include "casino/screen_style.h"
#include "data/player_record.h"
#include "platform/host.h"
#include "terminal/caller_info.h"
#include "terminal/output.h"

int main(int argc, char** argv) {
    int mode = argc > 1 ? std::atoi(argv[1]) : 3;
    callerInfo.comPort = 0;
    callerInfo.graphicsLevel = 2;
    std::memset(currentPlayer.name, ' ', 31);
    std::memcpy(currentPlayer.name, "SYSOP", 5);
    currentPlayer.graphicsMode = int16_t(mode);
    currentPlayer.money = 10000;
    currentPlayer.pauseIndex = 1;
    load_screen_style(mode);
    set_status_line(
        "Casino de Tolvane                                                   Edition 1.30", 15, 6);
    draw_status_line();
    game_menu();
    platform::exit_program(0);
}
