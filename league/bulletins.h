// The league's bulletins in the casino directory, each written whole beside the old one and
// moved into place: LEAGUE (CP437 text, CR LF, in the style of the door's bulletin),
// LEAGUE.ANS (ANSI art with SAUCE), LEAGUE.HTML (a full page linking LEAGUE.CSS, which is
// the sysop's: written once when missing, never again) and LEAGUE.INC.HTML (the fragment).
#pragma once

#include <string>
#include <vector>

#include "league/document.h"
#include "platform/failure.h"

namespace league {

struct LeagueStanding {
    uint32_t league = 0;
    uint32_t season = 1;
    size_t boards = 0;  // boards counted in the table
    std::vector<TableEntry> top;
};

// The text bulletin's bytes; `date` is "Www Mmm dd hh:mm:ss yyyy".
std::string league_text_bulletin(const LeagueStanding& standing, const std::string& date);

// A failure when one of the files cannot be written; the others are written still.
platform::Result<void> write_league_bulletins(const std::string& casino,
                                              const LeagueStanding& standing);

// "Www Mmm dd hh:mm:ss yyyy" of now, English names whatever the locale.
std::string bulletin_clock_text();

}  // namespace league
