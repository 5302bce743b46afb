// mirainit: creates fresh CSINFO.DAT and CSPLAYER.DAT for the casino, replacing any files
// of those names. Usage: mirainit [directory], or mirainit --help | --version.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/casino_files.h"
#include "data/data_state.h"
#include "data/player_record.h"
#include "data/shared_file.h"
#include "init/init_help.h"
#include "platform/dos_file.h"
#include "platform/sysop_report.h"
#include "terminal/time_routines.h"

namespace {

const char* const kBanner[] = {
    "\r\n\r\n",
    "Initialisation du Casino de Tolvane\r\n",
    "Edition 1.30 - 11/30/89\r\n",
    "Programme: le Casino de Tolvane, une porte pour BBS\r\n",
    "Realisation: version Linux en C++\r\n",
    "Traduction: textes en francais, sans accents\r\n",
    "\r\n",
};

constexpr size_t kLongestName = sizeof "CSPLAYER.DAT" - 1;

void print(const char* text) {
    std::fputs(text, stdout);
}

// Creates `name` in `directory` holding exactly `bytes`; false when it cannot, which is
// reported to the sysop with the path and the system's error text.
bool create_file(const char* directory, const char* name, const uint8_t* bytes, size_t count) {
    data::SharedFile file;
    std::snprintf(file.path, sizeof file.path, "%s%s", directory, name);
    bool whole = data::open_shared(file, data::kModeRewrite, 1, 1).ok() &&
                 data::shared_write(file, bytes, count) == count;
    data::close_shared(file);
    if (!whole) {
        platform::sysop_report(platform::ReportKind::kError,
                               std::string("cannot write ") + name + ": " +
                                   platform::path_error(file.path, platform::last_file_error()));
    }
    return whole;
}

int fail(const char* message) {
    print(message);
    std::fflush(stdout);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // The data files' part of the door's state is all the initialiser has.
    data::DataLayer state;
    terminal::install_terminal(&state.terminal);
    const int answered = init::answer_init_option(argc, argv);
    if (answered >= 0) return answered;
    platform::set_report_ident("mirainit", true);
    for (const char* line : kBanner) print(line);
    std::fflush(stdout);
    terminal::wait_seconds(3);

    // The directory and the longer of the two names share one 80-byte path.
    char directory[sizeof(data::SharedFile::path)] = {};
    if (argc > 1 && argv[1][0] != '\0') {
        const char* given = argv[1];
        size_t length = std::strlen(given);
        char last = given[length - 1];
        bool ended = last == '\\' || last == '/';
        if (length + (ended ? 0 : 1) + kLongestName >= sizeof directory) {
            std::fprintf(stdout,
                         "Erreur - Repertoire trop long (%d caracteres au plus avec le \\ "
                         "final)\r\n\r\n",
                         int(sizeof directory - 1 - kLongestName));
            std::fflush(stdout);
            platform::sysop_report(
                platform::ReportKind::kError,
                "the directory is longer than " +
                    std::to_string(sizeof directory - 1 - kLongestName) +
                    " characters with its final separator: " + platform::printable(given));
            return 1;
        }
        std::snprintf(directory, sizeof directory, "%s%s", given, ended ? "" : "\\");
    }

    data::CasinoInfo info;
    std::memcpy(info.lastMaintenanceDate, "Jan 15 1989", data::kCasinoInfoSize);
    uint8_t infoBytes[data::kCasinoInfoSize];
    std::memcpy(infoBytes, info.lastMaintenanceDate, sizeof infoBytes);
    if (!create_file(directory, "CSINFO.DAT", infoBytes, sizeof infoBytes))
        return fail("Erreur - Peut pas creer CSINFO.DAT\r\n\r\n");

    // A free slot: the first player registered takes it.
    data::PlayerRecord record;
    std::strcpy(record.name, "CASINO 1.12");
    std::strcpy(record.nickname, "Par Tolvane RBBS");
    uint8_t recordBytes[data::kPlayerRecordSize];
    data::encode_player(record, recordBytes);
    if (!create_file(directory, "CSPLAYER.DAT", recordBytes, sizeof recordBytes))
        return fail("Erreur - Peut pas creer CSPLAYER.DAT\r\n\r\n");

    print("\r\n\r\n");
    print("Operation completer\r\n");
    std::fflush(stdout);
    return 0;
}
