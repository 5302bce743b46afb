// The three ways a run ends: the end of a visit with the save, the rank and the top-ten
// bulletin; the fatal end that saves nothing; the end of a maintenance run.
#include "casino/exits.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "bbs/monitor.h"
#include "ui/header.h"
#include "ui/screen_style.h"
#include "casino/time_control.h"
#include "casino/time_table.h"
#include "casino/top_ten.h"
#include "casino/visit_guard.h"
#include "data/casino_config.h"
#include "data/casino_files.h"
#include "data/error_log.h"
#include "data/shared_file.h"
#include "platform/cp437.h"
#include "platform/host.h"
#include "platform/sysop_report.h"
#include "platform/whole_file.h"
#include "terminal/caller_info.h"
#include "terminal/output.h"
#include "terminal/time_routines.h"

namespace {

constexpr int32_t kDay = 86400;
constexpr int kEndColour = 6;

const char* const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The bulletin's head, up to the date, and from the date to the first player line.
const char* const kBulletinHead =
    "\n\n"
    "          C A S I N O   d e   T O L V A N E\n"
    "              Les 10 Meilleurs Gamblers\n"
    "\n"
    "      Derniere date: ";
const char* const kBulletinColumns =
    "\n"
    "       Surnom du joueur                  Effort\n"
    " ------------------------------------------------\n";

bool counted(const PlayerRecord& p) {
    return p.recordNumber > 0 && p.brokeFlag >= 0;
}

// The terminal is left in normal colours.
void reset_colours() {
    put_string(screenStyle.bgColour[8]);
    put_string(screenStyle.attrNormal);
}

}  // namespace

int16_t sort_top_ten(int32_t* money, int16_t* slots, int count) {
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        for (int i = 0; i + 1 < count; ++i) {
            if (money[i + 1] > money[i]) {
                std::swap(money[i], money[i + 1]);
                std::swap(slots[i], slots[i + 1]);
                exchanged = true;
            }
        }
    }
    return 0;
}

TopTen build_top_ten(int32_t finalMoney) {
    TopTen top;
    for (int n = 1; read_player(0, n, "CAS03") == 0; ++n) {
        if (!counted(currentPlayer)) continue;
        if (currentPlayer.money > finalMoney) ++top.rank;
        ++top.total;
        if (top.placed < kTopTen) {
            top.money[top.placed] = currentPlayer.money;
            top.slots[top.placed] = int16_t(n);
            ++top.placed;
        } else {
            // Entry 10 is the smallest of the eleven after the sort, and the next counted
            // player takes its place.
            top.money[kTopTen] = currentPlayer.money;
            top.slots[kTopTen] = int16_t(n);
            top.placed = kTopTen + 1;
            sort_top_ten(top.money, top.slots, kTopTen + 1);
        }
    }
    sort_top_ten(top.money, top.slots, top.placed);
    return top;
}

void bulletin_date(char out[25]) {
    platform::LocalTime t = platform::host().clock().now();
    int weekday = (t.weekday >= 0 && t.weekday < 7) ? t.weekday : 0;
    int month = (t.month >= 1 && t.month <= 12) ? t.month - 1 : 0;
    std::snprintf(out, 25, "%s %s %02d %02d:%02d:%02d %04d", kWeekdays[weekday], kMonths[month],
                  platform::clock_digits(t.day, 100), platform::clock_digits(t.hour, 100),
                  platform::clock_digits(t.minute, 100), platform::clock_digits(t.second, 100),
                  platform::clock_digits(t.year, 10000));
}

namespace {

// The bulletin's bytes on disk: every "\n" of its text becomes CR LF.
void append_text(std::string& out, const char* text) {
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\n') out += '\r';
        out += *p;
    }
}

}  // namespace

std::string bulletin_bytes(const TopTen& top) {
    std::string out;
    append_text(out, kBulletinHead);
    char date[25];
    bulletin_date(date);
    append_text(out, date);
    append_text(out, "\n");
    append_text(out, kBulletinColumns);
    int entries = top.placed < kTopTen ? top.placed : kTopTen;
    for (int i = 0; i < entries; ++i) {
        if (read_player(0, top.slots[i], "CAS04") != 0) continue;
        // The BBS sends the bulletin to its callers as it stands: a control byte in a
        // damaged or foreign nickname would reach their terminals as a command.
        char nickname[sizeof currentPlayer.nickname + 1] = {};
        int nickLength = int(strnlen(currentPlayer.nickname, sizeof currentPlayer.nickname));
        for (int k = 0; k < nickLength; ++k) {
            nickname[k] = char(platform::harmless_byte(uint8_t(currentPlayer.nickname[k])));
        }
        char line[64];
        std::snprintf(line, sizeof line, "  %-36s$%9ld\n", nickname, long(currentPlayer.money));
        append_text(out, line);
    }
    append_text(out, "\n\n");
    return out;
}

void write_bulletin(const char* path, const TopTen& top) {
    std::string bytes = bulletin_bytes(top);
    // Not in MIRABET.ERR (no number of its own), but never silent for the sysop.
    if (int err = platform::write_file_whole(path, bytes.data(), bytes.size())) {
        platform::sysop_report(platform::ReportKind::kError,
                               "cannot write the bulletin file (MIRABET.CFG line 3): " +
                                   platform::path_error(path, err));
    }
}

void end_visit() {
    // The daily counters: the visit counts for the day it started on.
    int32_t now = seconds_now();
    if (now < callerInfo.timeEntered) now += kDay;
    bool sameDay = date_to_days(dailyDate) == date_to_days(startDate);
    std::memcpy(currentPlayer.lastPlayDate, startDate, sizeof currentPlayer.lastPlayDate);
    // Held at their largest values: counts that wrapped round to negative would lift the
    // day's limits.
    int64_t visits = int64_t(sameDay ? dailyVisits : 0) + 1;
    int64_t seconds = int64_t(sameDay ? dailySeconds : 0) + (int64_t(now) - callerInfo.timeEntered);
    currentPlayer.visitsToday = int16_t(std::min<int64_t>(visits, INT16_MAX));
    currentPlayer.secondsToday = int32_t(std::min<int64_t>(seconds, INT32_MAX));
    set_last_visit_end(currentPlayer, now);

    draw_header(kEndColour);
    // A lost hand that was insured and doubled can leave less than nothing: such a player
    // can no longer bet, so he is broke as well.
    if (currentPlayer.money <= 0) {
        put_string(screenStyle.fgColour[15]);
        goto_xy(5, 5);
        put_string("Vous avez fais ...PATATE!!!\a");
        currentPlayer.brokeFlag = -1;
    }
    // A visit that cannot be saved (a full disk, a permission changed) is told and ends with
    // exit code 1; its errors are logged and reported by the save.
    const bool saved = close_casino_files(1, "CAS01") == 0;

    int32_t finalMoney = currentPlayer.money;
    if (currentPlayer.brokeFlag >= 0) {
        char text[64];
        put_string(screenStyle.fgColour[15]);
        goto_xy(5, 5);
        clear_to_eol();
        put_string(screenStyle.fgColour[15]);
        goto_xy(5, 5);
        std::snprintf(text, sizeof text, "Vous avez maintenant $%ld.", long(finalMoney));
        put_string(text);
    }

    open_casino_files("CAS02");
    TopTen top = build_top_ten(finalMoney);
    write_bulletin(casinoConfig.bulletinPath, top);

    if (finalMoney > 0) {
        char text[96];
        goto_xy(5, 7);
        std::snprintf(text, sizeof text,
                      "Vous etes classer #%d dans le total des #%d Gamblers.\r\n", top.rank,
                      top.total);
        put_string(text);
        if (top.rank <= kTopTen) {
            goto_xy(5, 8);
            put_string("Felicitation, vous etes dans les 10 premiers!\r\n");
        }
        wait_seconds(5);
    }
    if (!saved) {
        goto_xy(5, 9);
        put_string(kVisitNotSavedLine);
        put_string("\r\n");
        wait_seconds(3);
    }
    reset_colours();

    write_monitor_points(callerInfo.nodeNumber, 0);
    start_monitor(callerInfo.nodeNumber);
    if (callerInfo.comPort != 0) {
        char text[112];
        goto_xy(5, 10);
        std::snprintf(text, sizeof text, "Je retourne au %s\r\n", casinoConfig.bbsName);
        put_string(text);
    }
    close_casino_files(0, "CAS02");
    platform::exit_program(saved ? 0 : 1);
}

void fatal_exit() {
    close_casino_files(0, "CAS05");
    reset_colours();
    write_monitor_points(callerInfo.nodeNumber, 0);
    start_monitor(callerInfo.nodeNumber);
    platform::exit_program(0);
}

void refusal_exit() {
    close_casino_files(0, "CAS05");
    reset_colours();
    platform::exit_program(1);
}

void plain_exit() {
    close_casino_files(1, "CAS06");
    reset_colours();
    platform::exit_program(0);
}
