// The five ways a run ends: the end of a visit with the save, the rank and the top-ten
// bulletin; the fatal end that saves nothing, with exit code 0 or, after a fatal error of
// the data files, 1; the refusal before play; the end of a maintenance run.
#include "casino/exits.h"

#include <cstdint>
#include <cstdio>

#include "bbs/monitor.h"
#include "casino/top_ten.h"
#include "data/casino_config.h"
#include "data/casino_files.h"
#include "data/daily_counters.h"
#include "data/data_state.h"
#include "data/error_log.h"
#include "platform/host.h"
#include "terminal/caller_info.h"
#include "terminal/output.h"
#include "terminal/time_routines.h"
#include "ui/header.h"
#include "ui/screen_style.h"

using namespace terminal;
using namespace data;

namespace casino {

const char* const kVisitNotSavedLine =
    "Votre partie n'a pas pu etre sauvegarder. Avertissez le sysop S.V.P.";

namespace {

constexpr int32_t kDay = 86400;
constexpr int kEndColour = 6;

// The terminal is left in normal colours.
void reset_colours(const ui::ScreenStyle& screenStyle) {
    put_string(screenStyle.bgColour[8]);
    put_string(screenStyle.attrNormal);
}

// The visit in the day's counters; one that went on past midnight ends a day later.
void count_this_visit(VisitRecords& visit, const CallerInfo& callerInfo) {
    int32_t now = seconds_now();
    if (now < callerInfo.timeEntered) now += kDay;
    count_visit(visit.daily, visit.currentPlayer, visit.startDate, callerInfo.timeEntered, now);
}

// A lost hand that was insured and doubled can leave less than nothing: such a player
// can no longer bet, so he is told and marked broke as well.
void mark_broke(const ui::ScreenStyle& screenStyle, PlayerRecord& player) {
    if (player.money > 0) return;
    put_string(screenStyle.fgColour[15]);
    goto_xy(5, 5);
    put_string("Vous avez fais ...PATATE!!!\a");
    player.brokeFlag = -1;
}

void show_money_left(const ui::ScreenStyle& screenStyle, int32_t finalMoney) {
    char text[64];
    put_string(screenStyle.fgColour[15]);
    goto_xy(5, 5);
    clear_to_eol();
    put_string(screenStyle.fgColour[15]);
    goto_xy(5, 5);
    std::snprintf(text, sizeof text, "Vous avez maintenant $%ld.", long(finalMoney));
    put_string(text);
}

void show_rank(const TopTen& top) {
    char text[96];
    goto_xy(5, 7);
    std::snprintf(text, sizeof text, "Vous etes classer #%d dans le total des #%d Gamblers.\r\n",
                  top.rank, top.total);
    put_string(text);
    if (top.rank <= kTopTen) {
        goto_xy(5, 8);
        put_string("Felicitation, vous etes dans les 10 premiers!\r\n");
    }
    wait_seconds(5);
}

void tell_not_saved() {
    goto_xy(5, 9);
    put_string(kVisitNotSavedLine);
    put_string("\r\n");
    wait_seconds(3);
}

void tell_return_to(const char* bbsName) {
    char text[112];
    goto_xy(5, 10);
    std::snprintf(text, sizeof text, "Je retourne au %s\r\n", bbsName);
    put_string(text);
}

}  // namespace

void end_visit(DoorState& door) {
    CasinoConfig& casinoConfig = door.files.casinoConfig;
    PlayerRecord& currentPlayer = door.visit.currentPlayer;
    CallerInfo& callerInfo = door.terminal.callerInfo;
    const ui::ScreenStyle& screenStyle = door.ui.screenStyle;
    count_this_visit(door.visit, callerInfo);

    ui::draw_header(screenStyle, currentPlayer.graphicsMode, kEndColour);
    mark_broke(screenStyle, currentPlayer);
    // A visit that cannot be saved (a full disk, a permission changed) is told and ends with
    // exit code 1; its errors are logged and reported by the save.
    const bool saved = close_casino_files(door.files, door.visit, true, "CAS01");

    int32_t finalMoney = currentPlayer.money;
    if (currentPlayer.brokeFlag >= 0) show_money_left(screenStyle, finalMoney);

    open_casino_files(door.files, door.visit, "CAS02");
    TopTen top = build_top_ten(door.files, finalMoney);
    write_bulletin(door.files, casinoConfig.bulletinPath, top);

    if (finalMoney > 0) show_rank(top);
    if (!saved) tell_not_saved();
    reset_colours(screenStyle);

    bbs::write_monitor_points(door.supervisor, 0);
    bbs::start_monitor(door.files, door.visit, door.supervisor);
    if (callerInfo.comPort != 0) tell_return_to(casinoConfig.bbsName);
    close_casino_files(door.files, door.visit, false, "CAS02");
    platform::exit_program(saved ? 0 : 1);
}

namespace {

[[noreturn]] void end_without_saving(CasinoFiles& files, VisitRecords& visit,
                                     const ui::ScreenStyle& screenStyle,
                                     const bbs::SupervisorState& supervisor, int code) {
    close_casino_files(files, visit, false, "CAS05");
    reset_colours(screenStyle);
    bbs::write_monitor_points(supervisor, 0);
    bbs::start_monitor(files, visit, supervisor);
    platform::exit_program(code);
}

}  // namespace

void fatal_exit(CasinoFiles& files, VisitRecords& visit, const ui::ScreenStyle& screenStyle,
                const bbs::SupervisorState& supervisor) {
    end_without_saving(files, visit, screenStyle, supervisor, 0);
}

void fatal_data_error_exit(CasinoFiles& files, VisitRecords& visit,
                           const ui::ScreenStyle& screenStyle,
                           const bbs::SupervisorState& supervisor) {
    end_without_saving(files, visit, screenStyle, supervisor, 1);
}

void refusal_exit(CasinoFiles& files, VisitRecords& visit, const ui::ScreenStyle& screenStyle) {
    close_casino_files(files, visit, false, "CAS05");
    reset_colours(screenStyle);
    platform::exit_program(1);
}

void plain_exit(CasinoFiles& files, VisitRecords& visit, const ui::ScreenStyle& screenStyle) {
    close_casino_files(files, visit, true, "CAS06");
    reset_colours(screenStyle);
    platform::exit_program(0);
}

}  // namespace casino
