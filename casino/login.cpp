// The login by name.
#include "casino/login.h"

#include <cstring>

#include "casino/start_prompts.h"
#include "data/casino_files.h"
#include "data/player_slot.h"
#include "platform/ascii.h"
#include "terminal/caller_info.h"
#include "terminal/event_token.h"

void ask_local_name() {
    char line[kLineBuffer];
    do {
        ask("Entrez votre nom: ", line);
        if (line_event(line) == -1) abandon();
    } while (line[0] == '\0' || is_line_event_token(line));
    std::memset(callerInfo.callerName, ' ', kNameLength);
    for (int i = 0; i < kNameLength && line[i] != '\0'; ++i)
        callerInfo.callerName[i] = platform::ascii_upper(line[i]);
    callerInfo.callerName[kNameLength] = '\0';
}

Search find_caller(const char* name) {
    Search s;
    int n = 1;
    for (; read_player(0, n, "MNT04") == 0; ++n) {
        if (currentPlayer.recordNumber == 0) {
            if (s.firstFree == 0) s.firstFree = n;
            continue;
        }
        if (same_player_name(currentPlayer.name, name)) {
            s.found = n;
            return s;
        }
    }
    s.end = n;
    return s;
}
