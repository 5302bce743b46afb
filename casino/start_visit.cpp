// Start-up: the way of running, the banner, then the daily maintenance, the login, the
// registration or the title screen, the sysop and the admission, in their modules.
#include "casino/start_visit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bbs/bbs_failure.h"
#include "bbs/bbs_info.h"
#include "casino/admission.h"
#include "casino/exits.h"
#include "casino/login.h"
#include "casino/maintenance.h"
#include "casino/registration.h"
#include "casino/start_prompts.h"
#include "casino/sysop_status.h"
#include "casino/text_pages.h"
#include "casino/visit_guard.h"
#include "data/casino_config.h"
#include "data/casino_files.h"
#include "data/data_state.h"
#include "data/error_log.h"
#include "data/player_record.h"
#include "data/player_slot.h"
#include "data/shared_file.h"
#include "platform/ascii.h"
#include "platform/host.h"
#include "platform/sysop_report.h"
#include "terminal/caller_info.h"
#include "terminal/input.h"
#include "terminal/key_source.h"
#include "terminal/output.h"
#include "terminal/terminal_state.h"
#include "terminal/time_routines.h"
#include "ui/header.h"
#include "ui/line_events.h"
#include "ui/screen_style.h"

using namespace data;

namespace casino {

namespace {

const char* const kBanner[] = {
    "\r\n\n",
    "Le Casino de Tolvane\r\n",
    "Edition 1.30 - 11/30/89\r\n",
    "Ecrit par l'equipe du Casino de Tolvane\r\n",
    "Fabrique pour les BBS de la region, sous DOS comme sous Linux\r\n",
    "Traduit en francais par l'equipe du Casino\r\n",
    "\r\n",
    "Le systeme supporte le ANSI/VT100\r\n",
    "Vous devez installer votre touche [Num Lock]...\r\n",
    "\r\n",
};

// The caller's line, read from the drop file unless the run is a maintenance or local one.
// A casino directory other users can write is judged before anything is written in it; the
// refusal comes once the caller's line is known, so that he is told.
void read_caller_line(DoorState& door, int argc, char** argv, bool maintenance,
                      const bbs::BbsDirectory& bbsDirectory) {
    CasinoFiles& files = door.files;
    VisitRecords& visit = door.visit;
    terminal::CallerInfo& callerInfo = door.terminal.callerInfo;
    const ui::ScreenStyle& screenStyle = door.ui.screenStyle;
    const StartRefusal openCasino = directory_refusal();
    if (!openCasino.message.empty()) keep_log_to_own_file(files);
    if (argc > 1 && !maintenance) {
        const char* type = argc > 3 ? argv[3] : "";
        const int node = answer_number(argv[1]);
        const platform::Result<void> read =
            bbs::read_bbs_info(callerInfo, door.supervisor, node, bbsDirectory, type);
        if (!read) {
            bbs::report_bbs_failure(
                files, visit, read.failure().number,
                bbs::bbs_failure_context(read.failure(), callerInfo, door.supervisor, node,
                                         bbsDirectory, type));
            if (!openCasino.message.empty())
                refuse_open_casino(files, visit, openCasino, screenStyle);
            platform::exit_program(1);
        }
    } else {
        callerInfo.comPort = 0;
    }
    if (!openCasino.message.empty()) refuse_open_casino(files, visit, openCasino, screenStyle);
    guard_supervisor_program(files, visit, door.supervisor, screenStyle);
}

// The caller's record, the visit's current player when he has one; a new player's slot is
// taken for the visit.
Search find_player(CasinoFiles& files, VisitRecords& visit, const char* name,
                   const ui::ScreenStyle& screenStyle) {
    Search s = find_caller(files, name);
    if (s.found != 0) {
        visit.currentPlayer = s.record;
        set_current_player(visit, s.found);
        // The log names the caller from here on, as his record stands.
        set_log_player_name(files, visit.currentPlayer.name);
        guard_player(files, visit, s.found, screenStyle);
    } else {
        set_log_player_name(files, name);
        // The slot is the visit's from now on: another node registering takes another.
        const int slot = guard_new_player_slot(files, visit, s.firstFree, s.end, screenStyle);
        if (slot < s.end) {
            s.firstFree = slot;
        } else {
            s.firstFree = 0;
            s.end = slot;
        }
    }
    return s;
}

// A new player, or one who went broke, registers: the news, his nickname, his graphics
// mode, his record set up, the documentation.
void register_player(DoorState& door, bool newPlayer, const Search& s, const char* name) {
    CasinoFiles& files = door.files;
    VisitRecords& visit = door.visit;
    ui::ScreenStyle& screenStyle = door.ui.screenStyle;
    if (newPlayer) {
        show_news_and_ask_to_play(files, visit, door.words, screenStyle, door.supervisor);
        if (s.firstFree != 0) read_player(files, visit, true, s.firstFree, "MNT05");
    } else {
        announce_new_player_again(visit.currentPlayer, screenStyle);
    }
    choose_nickname(files, visit, name, screenStyle, door.supervisor);
    choose_graphics_mode(files, visit, screenStyle, door.supervisor);
    set_up_record(visit, newPlayer, s, name);
    documentation_menu(files, visit, screenStyle, door.supervisor);
}

}  // namespace

bbs::BbsDirectory visit_bbs_directory(int argc, char** argv) {
    return bbs::BbsDirectory(argc > 2 ? argv[2] : "");
}

VisitStart start_visit(DoorState& door, int argc, char** argv,
                       const bbs::BbsDirectory& bbsDirectory) {
    auto& startDate = door.visit.startDate;
    PlayerRecord& currentPlayer = door.visit.currentPlayer;
    terminal::CallerInfo& callerInfo = door.terminal.callerInfo;
    ui::ScreenStyle& screenStyle = door.ui.screenStyle;
    CasinoFiles& files = door.files;
    VisitRecords& visit = door.visit;
    set_log_player_name(files, "CASINO");
    terminal::date_stamp(startDate);
    bool maintenance =
        argc > 1 && std::strlen(argv[1]) == std::strlen("MAINTENANCE") &&
        platform::ascii_same_text(argv[1], "MAINTENANCE", std::strlen("MAINTENANCE"));

    read_caller_line(door, argc, argv, maintenance, bbsDirectory);

    put_lines(kBanner, sizeof kBanner / sizeof *kBanner);
    terminal::wait_seconds(2);

    open_casino_files(files, visit, "MNT01");
    guard_casino_can_save(files, visit, screenStyle);
    if (argc > 1 && !maintenance && answer_number(argv[1]) != -1)
        guard_node(files, visit, answer_number(argv[1]), screenStyle);
    run_daily_maintenance(files, visit);
    if (maintenance) return VisitStart::kMaintenanceDone;

    // Local play (no argument) and node -1 (no drop file) play under a typed name; a local
    // caller of a drop file (WWIV "KB", Spitfire at speed 0) keeps the name the file gives.
    const bool noDropFile = argc <= 1 || answer_number(argv[1]) == -1;
    if (noDropFile) ask_local_name(files, visit, callerInfo, screenStyle, door.supervisor);
    if (callerInfo.comPort == 0) callerInfo.timeEntered = terminal::seconds_now();
    callerInfo.graphicsLevel = 2;

    char name[kNameLength + 1];
    std::memcpy(name, callerInfo.callerName, sizeof name);
    name[kNameLength] = '\0';
    Search s = find_player(files, visit, name, screenStyle);
    bool newPlayer = s.found == 0;
    bool returning = !newPlayer && currentPlayer.brokeFlag >= 0;

    if (returning) {
        show_title(files, visit, screenStyle);
    } else {
        register_player(door, newPlayer, s, name);
    }

    recognise_sysop(door.editor, files.casinoConfig, currentPlayer);
    if (callerInfo.comPort != 0)
        apply_time_control(door.playTime, callerInfo, files, visit, screenStyle, door.supervisor);
    draw_status_bar(currentPlayer, callerInfo);
    return VisitStart::kGameMenu;
}

}  // namespace casino
