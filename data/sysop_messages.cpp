#include "data/sysop_messages.h"

#include <cstdlib>
#include <cstring>

namespace {

using platform::ReportKind;

// Every text the door logs. The context that callers add names the file (its full path and
// the system's error text), the node, the record or the value concerned.
constexpr SysopMessage kMessages[] = {
    {100, nullptr, "cannot open the configuration file MIRABET.CFG", ReportKind::kError},
    {103, nullptr, "the configuration file MIRABET.CFG has no line 5 (editor password)",
     ReportKind::kError},
    {104, nullptr, "the configuration file MIRABET.CFG has no line 4 (sysop name)",
     ReportKind::kError},
    {105, nullptr, "the configuration file MIRABET.CFG has no line 3 (bulletin file)",
     ReportKind::kError},
    {106, nullptr, "the configuration file MIRABET.CFG has no line 2 (documentation file)",
     ReportKind::kError},
    {107, nullptr, "the configuration file MIRABET.CFG has no line 1 (BBS name)",
     ReportKind::kError},
    {108, nullptr, "cannot open the casino file CSINFO.DAT", ReportKind::kError},
    {109, nullptr, "cannot read the casino file CSINFO.DAT (shorter than 12 bytes)",
     ReportKind::kError},
    {110, nullptr, "cannot open the player file CSPLAYER.DAT", ReportKind::kError},
    {111, nullptr, "cannot open the player file CSPLAYER.DAT for writing: the visit is not saved",
     ReportKind::kError},
    {112, nullptr, "cannot find the player's record in CSPLAYER.DAT: the visit is not saved",
     ReportKind::kError},
    {113, nullptr, "cannot write the player's record to CSPLAYER.DAT: the visit is not saved",
     ReportKind::kError},
    {116, nullptr, "cannot open the casino file CSINFO.DAT for writing (daily maintenance)",
     ReportKind::kError},
    {117, nullptr, "cannot find the record of CSINFO.DAT (daily maintenance)", ReportKind::kError},
    {118, nullptr, "cannot read the record of CSINFO.DAT (daily maintenance)", ReportKind::kError},
    {119, nullptr, "cannot find the record of CSINFO.DAT to write it (daily maintenance)",
     ReportKind::kError},
    {120, nullptr, "cannot write the record of CSINFO.DAT (daily maintenance)", ReportKind::kError},
    {121, nullptr, "cannot find a player's record in CSPLAYER.DAT", ReportKind::kError},
    {122, nullptr, "cannot read a player's record from CSPLAYER.DAT", ReportKind::kError},
    {128, nullptr, "cannot find a player's record in CSPLAYER.DAT", ReportKind::kError},
    {129, nullptr, "cannot read a player's record from CSPLAYER.DAT", ReportKind::kError},
    {130, nullptr, "cannot open the player file CSPLAYER.DAT for writing", ReportKind::kError},
    {133, nullptr, "cannot find a player's record in CSPLAYER.DAT to write it", ReportKind::kError},
    {134, nullptr, "cannot write a player's record to CSPLAYER.DAT", ReportKind::kError},
    {201, nullptr, "cannot open the BBS's node list NODES.BBS", ReportKind::kError},
    {202, nullptr, "NODES.BBS has no line for this node", ReportKind::kError},
    {203, nullptr, "the node's line of NODES.BBS names no COM port (COM1 to COM9)",
     ReportKind::kError},
    {204, nullptr, "cannot open the RBBS file MESSAGES", ReportKind::kError},
    {205, nullptr, "cannot read the RBBS file MESSAGES", ReportKind::kError},
    {206, nullptr, "cannot open the RBBS file USERS", ReportKind::kError},
    {207, nullptr, "the caller is not in the RBBS file USERS", ReportKind::kError},
    {208, nullptr, "cannot open the RBBS file PASSWRDS", ReportKind::kError},
    {209, nullptr, "the caller's security level is not in the RBBS file PASSWRDS",
     ReportKind::kError},
    {210, nullptr, "cannot open the RBBS file MESSAGES", ReportKind::kError},
    {211, nullptr, "cannot read the RBBS file MESSAGES", ReportKind::kError},
    {212, nullptr, "cannot open the drop file DORINFOx.DEF", ReportKind::kError},
    {213, nullptr, "cannot read the drop file DORINFOx.DEF", ReportKind::kError},
    {214, nullptr, "cannot open the drop file PCBOARD.SYS", ReportKind::kError},
    {215, nullptr, "cannot read the drop file PCBOARD.SYS", ReportKind::kError},
    {216, nullptr, "cannot open the drop file CALLINFO.BBS", ReportKind::kError},
    {217, nullptr, "cannot read the drop file CALLINFO.BBS", ReportKind::kError},
    {218, nullptr, "cannot open the drop file DORINFOx.DEF", ReportKind::kError},
    {219, nullptr, "cannot read the drop file DORINFOx.DEF", ReportKind::kError},
    {220, nullptr, "cannot open the drop file DOOR.SYS", ReportKind::kError},
    {221, nullptr, "cannot read the drop file DOOR.SYS", ReportKind::kError},
    {222, nullptr, "cannot open the drop file CHAIN.TXT", ReportKind::kError},
    {223, nullptr, "cannot read the drop file CHAIN.TXT", ReportKind::kError},
    {224, nullptr, "cannot open the drop file SFDOORS.DAT", ReportKind::kError},
    {225, nullptr, "cannot read the drop file SFDOORS.DAT", ReportKind::kError},
    {226, nullptr, "cannot open the drop file SFMAIN.DAT", ReportKind::kError},
    {227, nullptr, "cannot read the drop file SFMAIN.DAT", ReportKind::kError},
    {228, nullptr, "cannot open the drop file SFMESS.DAT", ReportKind::kError},
    {229, nullptr, "cannot read the drop file SFMESS.DAT", ReportKind::kError},
    {230, nullptr, "cannot open the drop file SFFILE.DAT", ReportKind::kError},
    {231, nullptr, "cannot read the drop file SFFILE.DAT", ReportKind::kError},
    {232, nullptr, "cannot open the supervisor's file TIMEOFFx.DOR", ReportKind::kError},
    {233, nullptr, "the caller's record is not in the supervisor's file NAMES.DOR",
     ReportKind::kError},
    {234, nullptr, "unknown BBS type on the command line (see mirabet --help)", ReportKind::kError},
    {235, nullptr, "the drop-file reader gave an unknown result", ReportKind::kError},
    {236, nullptr, "cannot open the new players' text MIRABET.NEW", ReportKind::kError},
    {237, nullptr, "cannot open the documentation file (MIRABET.CFG line 2)", ReportKind::kError},
    {238, nullptr, "cannot open the documentation file (MIRABET.CFG line 2)", ReportKind::kError},
    {239, nullptr, "cannot open the title screen MIRABET.TTx of the player's graphics mode",
     ReportKind::kError},
    {240, nullptr, "the play-time table CASINO.TIM cannot be used", ReportKind::kError},
    {241, nullptr, "a damaged player record was wiped by the daily maintenance",
     ReportKind::kError},
    {242, nullptr, "cannot open the drop file DOOR32.SYS", ReportKind::kError},
    {243, nullptr, "cannot read the drop file DOOR32.SYS", ReportKind::kError},
    {244, nullptr, "the drop file DOOR32.SYS is not understood", ReportKind::kError},
    {245, nullptr, "no usable line to the caller", ReportKind::kError},
    {250, nullptr, "refused: the player is in a visit on another node", ReportKind::kRefusal},
    {251, nullptr, "refused: another door is running on this node number", ReportKind::kRefusal},
    {252, nullptr, "refused before play: the visit could not be saved", ReportKind::kError},
    {253, nullptr,
     "refused before play: the casino directory can be written by other users, and the door "
     "writes nothing there but its log",
     ReportKind::kError},
    {254, nullptr, "the supervisor's program MONITOR1.EXE is not run", ReportKind::kError},
    {0, "-> Entre du Editeur!", "the sysop entered the player editor", ReportKind::kEvent},
    {0, "-> Acces interdit a l'Editeur!", "a wrong password was given for the player editor",
     ReportKind::kRefusal},
    {0, "Erreur - Mauvais chois de jeu.", "a game choice out of range", ReportKind::kError},
};

// The site tag "[XXXXX]" at the end of a data-file message, or empty.
std::string site_tag(const char* text) {
    const char* open = std::strrchr(text, '[');
    if (open == nullptr) return {};
    const char* close = std::strchr(open, ']');
    if (close == nullptr || close[1] != '\0' || close - open != 6) return {};
    return std::string(open, size_t(close - open + 1));
}

}  // namespace

int logged_error_number(const char* text) {
    const char* rest = nullptr;
    if (std::strncmp(text, "Erreur (", 8) == 0) rest = text + 8;
    if (std::strncmp(text, "Error (", 7) == 0) rest = text + 7;
    if (rest == nullptr) return 0;
    char* end = nullptr;
    long n = std::strtol(rest, &end, 10);
    if (end == rest || *end != ')' || n <= 0 || n > 999) return 0;
    return int(n);
}

const SysopMessage* sysop_message_for(const char* text) {
    const int number = logged_error_number(text);
    for (const SysopMessage& m : kMessages) {
        if (number != 0 && m.number == number) return &m;
        if (number == 0 && m.french != nullptr &&
            std::strncmp(text, m.french, std::strlen(m.french)) == 0) {
            return &m;
        }
    }
    return nullptr;
}

std::string sysop_report_line(const char* text, const std::string& context,
                              const std::string& logFailure) {
    const SysopMessage* m = sysop_message_for(text);
    std::string line;
    if (m == nullptr) {
        line = platform::printable(text, 200);
    } else if (m->number != 0) {
        line = "error " + std::to_string(m->number);
        std::string tag = site_tag(text);
        if (!tag.empty()) line += " " + tag;
        line += ": ";
        line += m->english;
    } else {
        line = m->english;
    }
    if (!context.empty()) line += ": " + context;
    if (!logFailure.empty()) {
        line += " (not in MIRABET.ERR, which cannot be written: " + logFailure + ")";
    }
    return line;
}
