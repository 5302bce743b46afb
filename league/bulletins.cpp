/*
 * Turns one LeagueStanding into four renderings of the same ranking: a CP437 text for the door, an
 * ANSI screen, a full HTML page and an HTML fragment. write_league_bulletins takes the clock text
 * once and hands it to every rendering, so all four show the same time. The text form lays out its
 * own columns here, while the other three share one heading, footer and row list and leave the
 * layout to the data module. A file that cannot be written adds to one joined failure and does not
 * stop the files after it.
 */
#include "league/bulletins.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <ctime>

#include "data/top_ten_pages.h"
#include "league/league_failure.h"
#include "league/whole_files.h"
#include "platform/cp437_text.h"
#include "platform/directory.h"

namespace league {

namespace {

std::string heading() {
    return "La Ligue: les 10 Meilleurs Gamblers";
}

std::string footer(const LeagueStanding& s) {
    return "Ligue " + std::to_string(s.league) + ", saison " + std::to_string(s.season) + ", " +
           std::to_string(s.boards) + " BBS";
}

std::vector<data::PageRow> page_rows(const LeagueStanding& s) {
    std::vector<data::PageRow> rows;
    for (const TableEntry& e : s.top)
        rows.push_back({e.player.nickname, e.player.money, e.bbsName});
    return rows;
}

}  // namespace

std::string bulletin_clock_text() {
    static const char* const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t now = std::time(nullptr);
    std::tm t = {};
    localtime_r(&now, &t);
    char out[32];
    // The remainders hold each number to its column width and each index inside its table. The
    // text is then 24 characters and a terminator, which fits the 32 bytes of out.
    std::snprintf(out, sizeof out, "%s %s %02d %02d:%02d:%02d %04d", kWeekdays[t.tm_wday % 7],
                  kMonths[t.tm_mon % 12], t.tm_mday % 100, t.tm_hour % 100, t.tm_min % 100,
                  t.tm_sec % 100, (t.tm_year + 1900) % 10000);
    return out;
}

std::string league_text_bulletin(const LeagueStanding& s, const std::string& date) {
    std::string out =
        "\r\n\r\n"
        "          C A S I N O   d e   T O L V A N E\r\n"
        "           La Ligue: les 10 Meilleurs Gamblers\r\n"
        "\r\n"
        "      Derniere date: " +
        date +
        "\r\n\r\n"
        "       Surnom du joueur                  Effort      BBS\r\n"
        " " +
        std::string(77, '-') + "\r\n";
    for (const TableEntry& e : s.top) {
        // Cut after the conversion, not before: CP437 has one byte per character, so 31 bytes are
        // 31 columns and no character is split, as could happen to UTF-8.
        std::string nick = platform::utf8_to_cp437(e.player.nickname).substr(0, 31);
        std::string bbs = platform::utf8_to_cp437(e.bbsName).substr(0, 28);
        char line[128];
        // A full row is 2 + 36 + 1 + 9 + 2 + 28 = 78 columns, as wide as the rule above it (a
        // space and 77 dashes). The CR LF brings it to 80 bytes, well inside line.
        std::snprintf(line, sizeof line, "  %-36s$%9ld  %s\r\n", nick.c_str(), long(e.player.money),
                      bbs.c_str());
        out += line;
    }
    out += "\r\n      " + footer(s) + "\r\n\r\n\r\n";
    return out;
}

platform::Result<void> write_league_bulletins(const std::string& casino,
                                              const LeagueStanding& s) {
    std::string date = bulletin_clock_text();
    data::PageText text{heading(), date, footer(s), true};
    std::vector<data::PageRow> rows = page_rows(s);
    std::string error;
    platform::Directory dir = platform::Directory::open(casino, error);
    // Without the folder nothing is attempted, so this failure stands alone and is not joined with
    // others.
    if (!dir.valid()) return league_failure(error);
    // Each bulletin on its own: one refused (a link at its name) leaves the others written.
    const std::pair<const char*, std::string> bulletins[] = {
        {"LEAGUE", league_text_bulletin(s, date)},
        {"LEAGUE.ANS", data::top_ten_ansi(text, rows)},
        {"LEAGUE.HTML", data::top_ten_html_page(text, rows, "LEAGUE.CSS")},
        {"LEAGUE.INC.HTML", data::top_ten_html_fragment(text, rows)},
    };
    std::string failed;
    for (const auto& [name, bytes] : bulletins) {
        platform::Result<void> written = write_whole_in(dir, name, bytes);
        if (!written) failed += (failed.empty() ? "" : "; ") + written.failure().text();
    }
    // The style sheet is the sysop's: created when missing, never replaced.
    const char* style = data::top_ten_default_style();
    dir.create_whole("LEAGUE.CSS", style, std::strlen(style), 0644);
    if (failed.empty()) return {};
    return league_failure(failed);
}

}  // namespace league
