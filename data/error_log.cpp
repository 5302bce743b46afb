#include "data/error_log.h"

#include <cstdio>
#include <string>

#include "data/player_record.h"
#include "data/shared_file.h"
#include "terminal/output.h"
#include "terminal/time_routines.h"

char startDate[12] = {};

int16_t log_error(int show, const char* text) {
    SharedFile log;
    std::snprintf(log.path, sizeof log.path, "MIRABET.ERR");
    if (open_shared(log, kModeAppend, 0, 1) != 0) return 0;  // the entry is lost

    // Both lines leave in one write, so another node's entry never lands between them.
    char header[64];
    std::snprintf(header, sizeof header, "%.11s   %.31s\n", startDate, currentPlayer.name);
    std::string entry = header;
    entry += text;
    entry += '\n';
    shared_write(log, entry.data(), entry.size());

    if (show == 1) {
        goto_xy(1, 22);
        put_string(text);
        put_string("\r\n");
        wait_seconds(3);
    }
    close_shared(log);
    return 0;
}
