// MIRABET, the casino door: the start-up, then the game menu and the end of the visit, or
// the end of a maintenance run.
#include <csignal>

#include "casino/drop_check.h"
#include "casino/exits.h"
#include "casino/game_menu.h"
#include "casino/program_help.h"
#include "casino/start_visit.h"
#include "data/casino_files.h"

int main(int argc, char** argv) {
    if (is_check_request(argc, argv)) return run_check(argc, argv);
    const int answered = answer_program_option(argc, argv);
    if (answered >= 0) return answered;
    // A write past the file size limit fails (error 113 and its neighbours) instead of
    // ending the door before it can say so.
    std::signal(SIGXFSZ, SIG_IGN);
    fatalExitHandler = fatal_error_exit;
    if (start_visit(argc, argv) != 0) plain_exit();
    game_menu();
    end_visit();
}
