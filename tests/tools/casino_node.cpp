// A second casino node for the whole-program tests: it works on the data files of its
// current directory as a node would, one command a line from standard input, and answers
// each command with one line on standard output.
//
//   open <path> <mode> <binary> <create>   open_shared          -> the result code
//   switch <mode> <binary> <create>        switch_shared_mode   -> the result code
//   restore | close                        restore / close      -> the result code
// The result code: 0 opened, -1 the file exists, -2 no free handle, -3 not found, -5 every
// attempt refused.
//   seek <offset> | write <text> | read <count>                 -> ok / bytes / the text
//   files | lock_info | write_info <date> | info | save <slot> <money> | close_files
//                                          the casino's own operations; a fatal error
//                                          answers "fatal" and ends the node with code 3
// End of input or "quit" ends the node with code 0.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "casino/door_state.h"
#include "data/casino_files.h"
#include "data/data_state.h"
#include "data/error_log.h"
#include "data/shared_file.h"
#include "terminal/terminal_state.h"

using namespace data;

namespace {

void answer(const std::string& text) {
    std::cout << text << std::endl;  // flushed: the test waits for it
}

std::string result_code(const platform::Result<void>& result) {
    if (result) return "0";
    switch (result.failure().sysErrno) {
        case EEXIST:
            return "-1";
        case EMFILE:
        case ENFILE:
            return "-2";
        case ENOENT:
            return "-3";
        default:
            return "-5";
    }
}

void on_fatal() {
    answer("fatal");
    std::_Exit(3);
}

}  // namespace

// Runs one command line; false for "quit".
bool run_command(casino::DoorState& door, SharedFile& file, const std::string& line) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    if (command == "open") {
        std::string path;
        int mode = 0, binary = 1, create = 0;
        in >> path >> mode >> binary >> create;
        std::snprintf(file.path, sizeof file.path, "%s", path.c_str());
        answer(result_code(open_shared(file, mode, binary, create)));
    } else if (command == "switch") {
        int mode = 1, binary = 1, create = 0;
        in >> mode >> binary >> create;
        answer(result_code(switch_shared_mode(file, mode, binary, create)));
    } else if (command == "restore") {
        answer(result_code(restore_shared_mode(file)));
    } else if (command == "close") {
        close_shared(file);
        answer("0");
    } else if (command == "seek") {
        int32_t offset = 0;
        in >> offset;
        answer(shared_seek(file, offset) ? "ok" : "failed");
    } else if (command == "write") {
        std::string text;
        std::getline(in >> std::ws, text);
        answer(std::to_string(shared_write(file, text.data(), text.size())));
    } else if (command == "read") {
        size_t count = 0;
        in >> count;
        std::string bytes(count, '\0');
        bytes.resize(shared_read(file, bytes.data(), count));
        answer(bytes);
    } else if (command == "files") {
        open_casino_files(door.files, door.visit, "MNT01");
        answer("0");
    } else if (command == "lock_info") {
        lock_casino_info(door.files, door.visit, "MNT02");
        answer("0");
    } else if (command == "write_info") {
        size_t at = line.find(' ');
        std::string stamp = at == std::string::npos ? "" : line.substr(at + 1);
        std::memset(door.files.casinoInfo.lastMaintenanceDate, 0, kCasinoInfoSize);
        std::snprintf(door.files.casinoInfo.lastMaintenanceDate, kCasinoInfoSize, "%s",
                      stamp.c_str());
        write_casino_info(door.files, door.visit, "MNT03");
        answer("0");
    } else if (command == "info") {
        answer(door.files.casinoInfo.lastMaintenanceDate);
    } else if (command == "save") {
        int slot = 0;
        int32_t money = 0;
        in >> slot >> money;
        if (!read_player(door.files, door.visit, false, slot, "MNT04"))
            set_current_player(door.visit, slot);
        // As at a login: the log names the visitor from here on.
        set_log_player_name(door.files, door.visit.currentPlayer.name);
        door.visit.currentPlayer.money = money;
        answer(close_casino_files(door.files, door.visit, true, "CAS01") ? "0" : "1");
    } else if (command == "close_files") {
        answer(close_casino_files(door.files, door.visit, false, "CAS05") ? "0" : "1");
    } else if (command == "quit") {
        return false;
    } else {
        answer("unknown command");
    }
    return true;
}

int main() {
    casino::DoorState door;
    terminal::install_terminal(&door.terminal);
    std::strcpy(door.visit.startDate, "Dec 22 2026");
    set_log_player_name(door.files, "CASINO");
    SharedFile file;
    std::string line;
    while (std::getline(std::cin, line)) {
        try {
            if (!run_command(door, file, line)) break;
        } catch (const DataFatalError&) {
            on_fatal();  // the files are still as the failure left them
        }
    }
    return 0;
}
