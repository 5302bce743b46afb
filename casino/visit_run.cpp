#include "casino/visit_run.h"

#include "casino/exits.h"
#include "casino/game_menu.h"
#include "casino/start_visit.h"
#include "data/casino_files.h"
#include "platform/host.h"

namespace casino {

void run_visit(DoorState& door, int argc, char** argv, const bbs::BbsDirectory& bbsDirectory) {
    try {
        if (start_visit(door, argc, argv, bbsDirectory) == VisitStart::kMaintenanceDone)
            plain_exit(door.files, door.visit, door.ui.screenStyle);
        game_menu(door);
        end_visit(door);
    } catch (const data::DataFatalError&) {
        try {
            fatal_data_error_exit(door.files, door.visit, door.ui.screenStyle, door.supervisor);
        } catch (const data::DataFatalError&) {
            platform::exit_program(1);  // the files could not even be closed
        }
    }
}

}  // namespace casino
