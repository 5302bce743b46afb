#include "init/init_help.h"

#include <cstdio>
#include <cstring>

namespace init {

namespace {

const char* const kHelp[] = {
    "Usage: mirainit [DIRECTORY]",
    "       mirainit --help | --version",
    "",
    "Writes fresh CSINFO.DAT (the date of the last daily maintenance) and",
    "CSPLAYER.DAT (one free player slot) for the casino door mirabet, in DIRECTORY",
    "or the current directory, replacing any files of those names without asking.",
    "Run it once before the first game, as the user the BBS runs doors as, and",
    "never while nodes play. DIRECTORY is a DOS or Linux path, at most 67",
    "characters with its final separator.",
    "",
    "Exit codes:",
    "  0  both files written",
    "  1  a file could not be written, or the directory is too long; the reason is",
    "     on standard error and in the system log (syslog, facility user, tag",
    "     mirainit)",
    "  2  an unknown option",
};

}  // namespace

int answer_init_option(int argc, char** argv) {
    if (argc < 2 || std::strncmp(argv[1], "--", 2) != 0) return -1;
    if (std::strcmp(argv[1], "--help") == 0) {
        for (const char* line : kHelp) std::printf("%s\n", line);
        return 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("mirainit %s (Le Casino de Tolvane, Edition 1.30)\n", MIRA_VERSION);
        return 0;
    }
    std::fprintf(stderr, "mirainit: unknown option %.40s (see mirainit --help)\n", argv[1]);
    return 2;
}

}  // namespace init
