#include "bbs/readers.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "bbs/door32.h"
#include "bbs/drop_fields.h"
#include "data/shared_file.h"
#include "platform/host.h"
#include "terminal/caller_info.h"
#include "terminal/terminal_state.h"
#include "terminal/time_routines.h"

namespace {

// Opens bbsDirectory + name for reading, binary, without creation.
bool open_drop_file(SharedFile& file, const char* name) {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    const int written =
        std::snprintf(file.path, sizeof file.path, "%s%s", callerInfo.bbsDirectory, name);
    if (written < 0 || static_cast<size_t>(written) >= sizeof file.path) return false;
    return open_shared(file, kModeRead, 1, 0) == 0;
}

bool read_record(SharedFile& file, int32_t offset, uint8_t* record, size_t size) {
    if (offset < 0 || !shared_seek(file, offset)) return false;
    return shared_read(file, record, size) == size;
}

void read_lines(SharedFile& file, DropLines& lines) {
    if (shared_seek(file, 0)) {
        int ch;
        while ((ch = shared_getc(file)) != -1 && lines.add(ch)) {
        }
    }
    lines.end();
}

// MESSAGES record of the node, with the sysop's switches taken: 0, -1 or -2.
int16_t read_messages(int node, uint8_t record[kRbbsRecordSize]) {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    SharedFile file;
    if (!open_drop_file(file, "MESSAGES")) return -1;
    const bool ok = read_record(file, messages_offset(node), record, kRbbsRecordSize);
    close_shared(file);
    if (!ok) return -2;
    take_messages_flags(record, callerInfo);
    return 0;
}

// Reads up to the table's lines of a line-oriented door file: 0, -1, or -2 below minLines.
int16_t read_door_lines(const char* fileName, int minLines, DropLines& lines) {
    SharedFile file;
    if (!open_drop_file(file, fileName)) return -1;
    read_lines(file, lines);
    close_shared(file);
    return lines.count() < minLines ? -2 : 0;
}

// DORINFOx.DEF of the node: 0, -1 cannot be opened, -2 fewer than 12 lines.
int16_t read_dorinfo(int node, DropLines& lines) {
    char name[13];
    if (!dorinfo_name(node, name)) return -1;
    return read_door_lines(name, 12, lines);
}

// The door file of a line-oriented family (maxLines read, fewer than minLines refused)
// taken into the caller's information; nothing for a local caller.
int16_t read_line_family(const char* fileName, int maxLines, int minLines,
                         void (*take)(const DropLines&, int32_t, CallerInfo&)) {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    if (callerInfo.comPort == 0) return 0;
    DropLines lines(maxLines, kDropLineChars);
    const int16_t result = read_door_lines(fileName, minLines, lines);
    if (result != 0) return result;
    take(lines, seconds_now(), callerInfo);
    return 0;
}

// PCBOARD.SYS taken by the version's `take`; nothing for a local caller.
int16_t read_pcboard(const char* fileName,
                     void (*take)(const uint8_t[kPcboardSize], int32_t, CallerInfo&)) {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    if (callerInfo.comPort == 0) return 0;
    uint8_t data[kPcboardSize];
    SharedFile file;
    if (!open_drop_file(file, fileName)) return -1;
    const bool ok = read_record(file, 0, data, kPcboardSize);
    close_shared(file);
    if (!ok) return -2;
    take(data, seconds_now(), callerInfo);
    return 0;
}

}  // namespace

bool next_drop_line(SharedFile& file, int lineChars, std::string& line) {
    DropLines one(1, lineChars);
    int ch;
    while ((ch = shared_getc(file)) != -1 && one.add(ch)) {
    }
    one.end();
    if (one.count() == 0) return false;
    line = one.line(1);
    return true;
}

bool dorinfo_name(int node, char name[13]) {
    const char suffix = dorinfo_suffix(node);
    if (suffix == 0) return false;
    std::snprintf(name, 13, "DORINFO%c.DEF", suffix);
    return true;
}

int16_t read_rbbs15_info(int node, const char*) {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    if (callerInfo.comPort == 0) return 0;
    uint8_t record[kRbbsRecordSize];
    const int16_t messages = read_messages(node, record);
    if (messages != 0) return messages;
    raw_caller_name(callerInfo.callerName, record);

    SharedFile users;
    if (!open_drop_file(users, "USERS")) return -3;
    uint8_t user[kRbbsRecordSize];
    bool found = false;
    while (shared_read(users, user, kRbbsRecordSize) == kRbbsRecordSize) {
        if (users_record_matches(user, record)) {
            found = true;
            break;
        }
    }
    close_shared(users);
    if (!found) return -4;
    const int32_t now = seconds_now();
    take_users_record(user, now, callerInfo);

    SharedFile passwords;
    if (!open_drop_file(passwords, "PASSWRDS")) return -5;
    std::string line;
    int32_t minutes = 0;
    bool matched = false;
    while (!matched && next_drop_line(passwords, kPasswrdsLineChars, line)) {
        matched = passwrds_minutes(line.c_str(), callerInfo.securityLevel, &minutes);
    }
    close_shared(passwords);
    if (!matched) return -6;
    callerInfo.timeToLeave =
        saturate32(static_cast<int64_t>(minutes) * 60 + callerInfo.timeLoggedOn);
    callerInfo.timeEntered = now;
    return 0;
}

int16_t read_rbbs_info(int node, const char*) {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    if (callerInfo.comPort == 0) return 0;
    uint8_t record[kRbbsRecordSize];
    const int16_t messages = read_messages(node, record);
    if (messages != 0) return messages;
    DropLines lines(12, kDropLineChars);
    const int16_t door = read_dorinfo(node, lines);
    if (door != 0) return static_cast<int16_t>(door - 2);
    take_dorinfo(lines, false, seconds_now(), callerInfo);
    return 0;
}

int16_t read_qbbs_info(int node, const char*) {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    if (callerInfo.comPort == 0) return 0;
    DropLines lines(12, kDropLineChars);
    const int16_t door = read_dorinfo(node, lines);
    if (door != 0) return door;
    callerInfo.sysopSnoop = '1';
    callerInfo.sysopAvailable = '1';
    callerInfo.sysopAnnoy = '0';
    take_dorinfo(lines, true, seconds_now(), callerInfo);
    return 0;
}

int16_t read_pcboard12_info(int, const char* fileName) {
    return read_pcboard(fileName, take_pcboard12);
}

int16_t read_pcboard14_info(int, const char* fileName) {
    return read_pcboard(fileName, take_pcboard14);
}

int16_t read_wildcat_info(int, const char* fileName) {
    return read_line_family(fileName, kWildcatLines, kWildcatLines, take_wildcat);
}

int16_t read_gap_info(int, const char* fileName) {
    return read_line_family(fileName, kGapMaxLines, kGapMinLines, take_gap);
}

int16_t read_wwiv_info(int, const char* fileName) {
    return read_line_family(fileName, kWwivMaxLines, kWwivMinLines, take_wwiv);
}

int16_t read_spitfire_info(int, const char* fileName) {
    return read_line_family(fileName, kSpitfireMaxLines, kSpitfireMinLines, take_spitfire);
}

int16_t read_door32_info(int, const char* fileName) {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    if (callerInfo.comPort == 0) return 0;
    DropLines lines(kDoor32Lines, kDropLineChars);
    const int16_t result = read_door_lines(fileName, kDoor32Lines, lines);
    if (result != 0) return result;
    platform::LineOffer offer;
    const int16_t taken = take_door32(lines, seconds_now(), callerInfo, offer);
    if (taken != 0) return taken;
    platform::host().offer_line(offer);
    return 0;
}
