// The login by name.
#include "casino/login.h"

#include <cstring>

#include "casino/start_prompts.h"
#include "data/casino_files.h"
#include "data/player_slot.h"
#include "platform/ascii.h"
#include "terminal/caller_info.h"
#include "terminal/event_token.h"
#include "terminal/terminal_state.h"

namespace casino {

void ask_local_name(data::CasinoFiles& files, data::VisitRecords& visit,
                    terminal::CallerInfo& callerInfo, const ui::ScreenStyle& screenStyle,
                    const bbs::SupervisorState& supervisor) {
    char line[kLineBuffer];
    do {
        ask("Entrez votre nom: ", line);
        if (line_event(line)) abandon(files, visit, screenStyle, supervisor);
    } while (line[0] == '\0' || terminal::is_line_event_token(line));
    // The field is filled with spaces first, so a short name keeps its padding: "Luc" becomes
    // "LUC" and 28 spaces. A longer line is cut at kNameLength.
    std::memset(callerInfo.callerName, ' ', kNameLength);
    for (int i = 0; i < kNameLength && line[i] != '\0'; ++i)
        callerInfo.callerName[i] = platform::ascii_upper(line[i]);
    callerInfo.callerName[kNameLength] = '\0';
}

Search find_caller(data::CasinoFiles& files, const char* name) {
    Search s;
    data::PlayerRecord record;
    int n = 1;
    for (; data::read_player_record(files, n, record); ++n) {
        // Record number 0 marks a free slot, as the purge leaves it; its old name is not compared.
        if (record.recordNumber == 0) {
            if (s.firstFree == 0) s.firstFree = n;
            continue;
        }
        if (data::same_player_name(record.name, name)) {
            // The search stops here, so `end` stays 0 and `firstFree` covers only the slots before
            // the match.
            s.found = n;
            s.record = record;
            return s;
        }
    }
    // The number whose read failed: 4 after three records, 1 for an empty file.
    s.end = n;
    return s;
}

}  // namespace casino
