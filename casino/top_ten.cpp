// The ten richest players and the bulletin the BBS shows them in.
#include "casino/top_ten.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "data/casino_files.h"
#include "data/data_state.h"
#include "data/player_record.h"
#include "data/top_ten_pages.h"
#include "platform/cp437.h"
#include "platform/cp437_text.h"
#include "platform/host.h"
#include "platform/sysop_report.h"
#include "platform/whole_file.h"

using namespace data;

namespace casino {

namespace {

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

}  // namespace

void sort_top_ten(int32_t* money, int16_t* slots, int count) {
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
}

TopTen build_top_ten(CasinoFiles& files, int32_t finalMoney) {
    TopTen top;
    PlayerRecord record;
    for (int n = 1; read_player_record(files, n, record); ++n) {
        if (!counted(record)) continue;
        if (record.money > finalMoney) ++top.rank;
        ++top.total;
        if (top.placed < kTopTen) {
            top.money[top.placed] = record.money;
            top.slots[top.placed] = int16_t(n);
            ++top.placed;
        } else {
            // Entry 10 is the smallest of the eleven after the sort, and the next counted
            // player takes its place.
            top.money[kTopTen] = record.money;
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

std::string bulletin_bytes(CasinoFiles& files, const TopTen& top, const char* date) {
    std::string out;
    append_text(out, kBulletinHead);
    char now[25];
    if (!date) {
        bulletin_date(now);
        date = now;
    }
    append_text(out, date);
    append_text(out, "\n");
    append_text(out, kBulletinColumns);
    int entries = top.placed < kTopTen ? top.placed : kTopTen;
    for (int i = 0; i < entries; ++i) {
        PlayerRecord record;
        if (!read_player_record(files, top.slots[i], record)) continue;
        // The BBS sends the bulletin to its callers as it stands: a control byte in a
        // damaged or foreign nickname would reach their terminals as a command.
        char nickname[sizeof record.nickname + 1] = {};
        int nickLength = int(strnlen(record.nickname, sizeof record.nickname));
        for (int k = 0; k < nickLength; ++k) {
            nickname[k] = char(platform::harmless_byte(uint8_t(record.nickname[k])));
        }
        char line[64];
        std::snprintf(line, sizeof line, "  %-36s$%9ld\n", nickname, long(record.money));
        append_text(out, line);
    }
    append_text(out, "\n\n");
    return out;
}

void write_bulletin(CasinoFiles& files, const char* path, const TopTen& top) {
    char date[25];
    bulletin_date(date);
    std::string bytes = bulletin_bytes(files, top, date);
    // Not in MIRABET.ERR (no number of its own), but never silent for the sysop.
    if (int err = platform::write_file_whole(path, bytes.data(), bytes.size())) {
        platform::sysop_report(platform::ReportKind::kError,
                               "cannot write the bulletin file (MIRABET.CFG line 3): " +
                                   platform::path_error(path, err));
    }
    // The same ten for ANSI menus and web pages, beside it.
    std::vector<PageRow> rows;
    int entries = top.placed < kTopTen ? top.placed : kTopTen;
    for (int i = 0; i < entries; ++i) {
        PlayerRecord record;
        if (!read_player_record(files, top.slots[i], record)) continue;
        rows.push_back(
            {platform::cp437_to_utf8(record.nickname, sizeof record.nickname), record.money, ""});
    }
    write_top_ten_pages(path, PageText{"Les 10 Meilleurs Gamblers", date, "", false}, rows);
}

}  // namespace casino
