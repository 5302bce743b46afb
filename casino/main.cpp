// MIRABET, the casino door: the start-up, then the game menu and the end of the visit, or
// the end of a maintenance run.
#include <csignal>

#include "casino/door_state.h"
#include "casino/drop_check.h"
#include "casino/program_help.h"
#include "casino/start_visit.h"
#include "casino/visit_run.h"
#include "data/casino_files.h"
#include "platform/host.h"
#include "platform/signals.h"
#include "platform/sysop_log.h"
#include "terminal/terminal_state.h"

int main(int argc, char** argv) {
    casino::DoorState state;
    terminal::install_terminal(&state.terminal);
    // What the door tells the sysop is also appended to the report file of the casino
    // directory, where a sysop can read it whatever the BBS does with standard error.
    platform::set_report_file(casino::kSysopReportFile);
    try {
        if (casino::is_check_request(argc, argv))
            return casino::run_check(state, argc, argv, casino::check_bbs_directory(argc, argv));
        const int answered = casino::answer_program_option(argc, argv);
        if (answered >= 0) return answered;
        // A write past the file size limit fails (error 113 and its neighbours) instead of
        // ending the door before it can say so.
        std::signal(SIGXFSZ, SIG_IGN);
        // However the BBS ends the door, the visit is saved.
        platform::end_visit_on_signals();
        casino::run_visit(state, argc, argv, casino::visit_bbs_directory(argc, argv));
    } catch (const platform::ProgramExit& end) {
        return end.code;
    } catch (const data::DataFatalError&) {
        return 1;  // before the visit began: the run ends without saving, as a fatal error does
    }
}
