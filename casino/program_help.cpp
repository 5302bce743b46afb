#include "casino/program_help.h"

#include <cstdio>
#include <cstring>

namespace casino {

namespace {

const char* const kHelp[] = {
    "Usage: mirabet NODE BBS-DIRECTORY [BBS-TYPE]   a caller handed over by the BBS",
    "       mirabet -1                              a local visit, no drop file",
    "       mirabet                                 a local game for the sysop",
    "       mirabet MAINTENANCE                     the daily maintenance (any case)",
    "       mirabet --check NODE BBS-DIRECTORY BBS-TYPE   what a visit would read and",
    "                                               check, also in MIRABET.CHK",
    "       mirabet --help | --version",
    "",
    "Le Casino de Tolvane, a casino door for BBS callers. Run it in the casino",
    "directory: the one holding CSPLAYER.DAT and CSINFO.DAT (made by mirainit),",
    "MIRABET.CFG and MIRABET.ERR.",
    "",
    "NODE           the node number: line NODE of NODES.BBS (node 0: line 1) names",
    "               the caller's COM port, as COM1 to COM9; without NODES.BBS the",
    "               caller is on COM1",
    "BBS-DIRECTORY  the directory of NODES.BBS and the drop file (DOS or Linux",
    "               path); \"\" for the supervisor's files in the casino directory",
    "               (NODES.BBS, TIMEOFFn.DOR, NAMES.DOR, MONITOR1.EXE)",
    "BBS-TYPE       the drop file to read, in any case:",
    "  DOOR32            DOOR32.SYS",
    "  RBBS15 or empty   MESSAGES, USERS and PASSWRDS",
    "  RBBS              MESSAGES and DORINFOx.DEF",
    "  QBBS              DORINFOx.DEF (x: 0-9, A-Z for nodes 0-35)",
    "  PCBOARD           PCBOARD.SYS of PCBoard 12",
    "  PCBOARD14         PCBOARD.SYS of PCBoard 14",
    "  WILDCAT           CALLINFO.BBS",
    "  GAP               DOOR.SYS",
    "  WWIV              CHAIN.TXT",
    "  SPITFIRE          SFDOORS.DAT",
    "  SPITFIREK         SFMAIN.DAT",
    "  SPITFIREM         SFMESS.DAT",
    "  SPITFIREF         SFFILE.DAT",
    "",
    "Environment:",
    "  MIRABET_COM<n>    the line of COM port n: stdio (standard input and output),",
    "                    a device path such as /dev/ttyS0, fd:<N> for an inherited",
    "                    connected socket, or tcp:127.0.0.1:<port> to connect to;",
    "                    unset: the line the BBS handed over (a terminal on standard",
    "                    input, the socket of DOOR32.SYS or DOOR_SOCKET_FD, standard",
    "                    input and output), as mirabet --check shows",
    "  DOOR_SOCKET_FD    the caller's socket, as some BBS packages hand it over",
    "  MIRABET_CONSOLE   the terminal of the sysop's local copy with a stdio line",
    "                    (for example /dev/pts/3); unset: nobody watches",
    "  MIRABET_TELNET    on, off or auto (the default): the line speaks telnet",
    "  MIRABET_CHARSET   cp437 (the default) or utf-8: the caller's character set",
    "",
    "Exit codes:",
    "  0  the visit ended and was saved, or the maintenance ran",
    "  1  refused or failed: the drop file or NODES.BBS (errors 201-235, 242-245),",
    "     the node number or the player already in a visit on another node, the",
    "     casino unable to save the visit, or the save at its end failed. The",
    "     reason is in MIRABET.ERR, on standard error (unless it is the caller's",
    "     line), in the system log (syslog, facility user, tag mirabet) and in",
    "     English in MIRABET.CHK, the casino directory's report file",
    "  2  an unknown option",
};

}  // namespace

int answer_program_option(int argc, char** argv) {
    if (argc < 2 || std::strncmp(argv[1], "--", 2) != 0) return -1;
    if (std::strcmp(argv[1], "--help") == 0) {
        for (const char* line : kHelp) std::printf("%s\n", line);
        return 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("mirabet %s (Le Casino de Tolvane, Edition 1.30)\n", MIRA_VERSION);
        return 0;
    }
    std::fprintf(stderr, "mirabet: unknown option %.40s (see mirabet --help)\n", argv[1]);
    return 2;
}

}  // namespace casino
