// MIRABET, the casino door: the start-up, then the game menu and the end of the visit, or
// the end of a maintenance run.
#include "casino/drop_check.h"
#include "casino/exits.h"
#include "casino/game_menu.h"
#include "casino/start_visit.h"
#include "data/casino_files.h"

int main(int argc, char** argv) {
    if (is_check_request(argc, argv)) return run_check(argc, argv);
    fatalExitHandler = fatal_exit;
    if (start_visit(argc, argv) != 0) plain_exit();
    game_menu();
    end_visit();
}
