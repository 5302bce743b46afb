#include "data/casino_files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/casino_config.h"
#include "data/data_state.h"
#include "data/door_errors.h"
#include "data/error_log.h"
#include "data/player_slot.h"
#include "platform/dos_file.h"
#include "platform/host.h"
#include "platform/sysop_report.h"

namespace data {

namespace {

// For the sysop's report: the file's full path and why the last open or write of it failed.
std::string failure(const SharedFile& file) {
    return platform::open_failure(file.path, platform::last_file_error());
}

std::string record_of(const SharedFile& file, int record) {
    return "record " + std::to_string(record) + " of " + platform::absolute_path(file.path);
}

void report(const CasinoFiles& files, const VisitRecords& visit, int code, bool show,
            const char* tag, int record, const std::string& context) {
    const DoorError* e = door_error(code);
    const std::string text = e != nullptr && e->fields == ErrorFields::kValueTag
                                 ? error_text_with(code, record, tag)
                                 : error_text(code, tag);
    log_error(files, visit, show, text.c_str(), context);
}

[[noreturn]] void fatal(const CasinoFiles& files, const VisitRecords& visit, int code,
                        const char* tag, int record, const std::string& context) {
    report(files, visit, code, true, tag, record, context);
    data_fatal_exit();
}

// Record n lies at (n - 1) x 136; a number outside 1-32767 has no place in the file.
bool seek_record(SharedFile& file, int n) {
    if (n < 1 || n > 32767) return false;
    return shared_seek(file, int32_t(n - 1) * kPlayerRecordSize);
}

bool read_record(SharedFile& file, PlayerRecord& into) {
    uint8_t bytes[kPlayerRecordSize];
    if (shared_read(file, bytes, sizeof bytes) != sizeof bytes) return false;
    into = decode_player(bytes);
    return true;
}

// One write of the whole record, so a record is never left half written.
bool write_record(SharedFile& file, const PlayerRecord& record) {
    uint8_t bytes[kPlayerRecordSize];
    encode_player(record, bytes);
    return shared_write(file, bytes, sizeof bytes) == sizeof bytes;
}

// The messages of a failed record read: the record not found, then not read.
struct ReadErrors {
    int seek;
    int read;
};

// Reads record n into `into` and keeps its number in `number`; false with `number` 0 when
// the record is not there or cannot be read (the run ends then when `fatalError` is set).
bool read_numbered_record(CasinoFiles& files, const VisitRecords& visit, PlayerRecord& into,
                          int16_t& number, ReadErrors errors, bool fatalError, int n,
                          const char* tag) {
    SharedFile& playerFile = files.playerFile;
    if (!seek_record(playerFile, n)) {
        if (fatalError)
            fatal(files, visit, errors.seek, tag, n, record_of(playerFile, n) + ": no such record");
        number = 0;
        return false;
    }
    if (!read_record(playerFile, into)) {
        if (fatalError)
            fatal(files, visit, errors.read, tag, n, record_of(playerFile, n) + ": not whole");
        number = 0;
        return false;
    }
    number = int16_t(n);
    return true;
}

bool read_info(CasinoFiles& files) {
    CasinoInfo& casinoInfo = files.casinoInfo;
    SharedFile& infoFile = files.infoFile;
    uint8_t bytes[kCasinoInfoSize];
    if (shared_read(infoFile, bytes, sizeof bytes) != sizeof bytes) return false;
    std::memcpy(casinoInfo.lastMaintenanceDate, bytes, sizeof bytes);
    casinoInfo.lastMaintenanceDate[kCasinoInfoSize - 1] = '\0';
    return true;
}

}  // namespace

void data_fatal_exit() {
    throw DataFatalError{};
}

platform::Result<void> open_data_files(CasinoFiles& files) {
    bool& playerOpen = files.playerOpen;
    bool& infoOpen = files.infoOpen;
    SharedFile& playerFile = files.playerFile;
    SharedFile& infoFile = files.infoFile;
    std::snprintf(infoFile.path, sizeof infoFile.path, "CSINFO.DAT");
    if (const platform::Result<void> opened = open_shared(infoFile, kModeRead, 1, 0); !opened)
        return platform::Failure{108, infoFile.path, opened.failure().sysErrno, ""};
    infoOpen = true;
    if (!read_info(files)) return platform::Failure{109, infoFile.path, 0, "shorter than 12 bytes"};
    std::snprintf(playerFile.path, sizeof playerFile.path, "CSPLAYER.DAT");
    if (const platform::Result<void> opened = open_shared(playerFile, kModeRead, 1, 0); !opened)
        return platform::Failure{110, playerFile.path, opened.failure().sysErrno, ""};
    playerOpen = true;
    return {};
}

std::string data_file_message(int code, const char* tag) {
    return error_text(code, tag);  // only the messages without a record number are asked for
}

void open_casino_files(CasinoFiles& files, const VisitRecords& visit, const char* tag) {
    read_casino_config(files, visit, tag);
    const platform::Result<void> opened = open_data_files(files);
    if (!opened) fatal(files, visit, opened.failure().number, tag, 0, opened.failure().text());
}

bool close_casino_files(CasinoFiles& files, VisitRecords& visit, bool save, const char* tag) {
    int16_t& currentRecord = visit.currentRecord;
    PlayerRecord& currentPlayer = visit.currentPlayer;
    bool& playerOpen = files.playerOpen;
    bool& infoOpen = files.infoOpen;
    SharedFile& playerFile = files.playerFile;
    SharedFile& infoFile = files.infoFile;
    if (infoOpen) {
        close_shared(infoFile);
        infoOpen = false;
    }
    if (!playerOpen) return true;
    bool saved = true;
    if (save && currentRecord != 0) {
        if (const platform::Result<void> locked = switch_to_update_waiting(playerFile); !locked) {
            report(files, visit, 111, false, tag, 0, locked.failure().text());
            saved = false;
        } else {
            // Another node may have taken a new player's slot.
            confirm_player_slot(playerFile, visit, files.visitLocks);
            if (!seek_record(playerFile, currentRecord)) {
                report(files, visit, 112, false, tag, currentRecord,
                       record_of(playerFile, currentRecord) + ": no such record");
                saved = false;
            } else if (!write_record(playerFile, currentPlayer)) {
                report(files, visit, 113, false, tag, 0,
                       record_of(playerFile, currentRecord) + ": " +
                           std::strerror(platform::last_file_error()));
                saved = false;
            }
        }
        (void)restore_shared_mode(playerFile);  // closed just below whatever it gives
    }
    close_shared(playerFile);
    playerOpen = false;
    return saved;
}

void lock_casino_info(CasinoFiles& files, const VisitRecords& visit, const char* tag) {
    SharedFile& infoFile = files.infoFile;
    if (const platform::Result<void> locked = switch_to_update_waiting(infoFile); !locked)
        fatal(files, visit, 116, tag, 0, locked.failure().text());
    if (!shared_seek(infoFile, 0))
        fatal(files, visit, 117, tag, 0, platform::absolute_path(infoFile.path));
    if (!read_info(files)) {
        fatal(files, visit, 118, tag, 0,
              platform::absolute_path(infoFile.path) + ": shorter than 12 bytes");
    }
}

void write_casino_info(CasinoFiles& files, const VisitRecords& visit, const char* tag) {
    CasinoInfo& casinoInfo = files.casinoInfo;
    SharedFile& infoFile = files.infoFile;
    if (!shared_seek(infoFile, 0))
        fatal(files, visit, 119, tag, 0, platform::absolute_path(infoFile.path));
    uint8_t bytes[kCasinoInfoSize];
    std::memcpy(bytes, casinoInfo.lastMaintenanceDate, sizeof bytes);
    if (shared_write(infoFile, bytes, sizeof bytes) != sizeof bytes)
        fatal(files, visit, 120, tag, 0, failure(infoFile));
    // A file that cannot be opened again is left closed, its next read finding nothing.
    (void)restore_shared_mode(infoFile);
}

void set_current_player(VisitRecords& visit, int n) {
    visit.currentRecord = int16_t(n);
}

bool read_player(CasinoFiles& files, VisitRecords& visit, bool fatalError, int n, const char* tag) {
    return read_numbered_record(files, visit, visit.currentPlayer, visit.currentRecord, {121, 122},
                                fatalError, n, tag);
}

bool read_edited_player(CasinoFiles& files, VisitRecords& visit, bool fatalError, int n,
                        const char* tag) {
    return read_numbered_record(files, visit, visit.editedPlayer, visit.editedRecord, {128, 129},
                                fatalError, n, tag);
}

bool read_player_record(CasinoFiles& files, int n, PlayerRecord& into) {
    return seek_record(files.playerFile, n) && read_record(files.playerFile, into);
}

bool lock_edited_player(CasinoFiles& files, VisitRecords& visit, bool fatalError, const char* tag) {
    SharedFile& playerFile = files.playerFile;
    if (const platform::Result<void> locked = switch_shared_mode(playerFile, kModeUpdate, 1, 0);
        !locked) {
        if (fatalError) fatal(files, visit, 130, tag, 0, locked.failure().text());
        visit.editedRecord = 0;
        return false;
    }
    return true;
}

void write_edited_player(CasinoFiles& files, const VisitRecords& visit, const char* tag) {
    const int16_t editedRecord = visit.editedRecord;
    SharedFile& playerFile = files.playerFile;
    if (!seek_record(playerFile, editedRecord)) {
        fatal(files, visit, 133, tag, editedRecord,
              record_of(playerFile, editedRecord) + ": no such record");
    }
    if (!write_record(playerFile, visit.editedPlayer)) {
        fatal(files, visit, 134, tag, editedRecord,
              record_of(playerFile, editedRecord) + ": " +
                  std::strerror(platform::last_file_error()));
    }
    // A file that cannot be opened again is left closed, its next read finding nothing.
    (void)restore_shared_mode(playerFile);
}

}  // namespace data
