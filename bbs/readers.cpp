#include "bbs/readers.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "bbs/bbs_directory.h"
#include "bbs/door32.h"
#include "bbs/drop_fields.h"
#include "data/shared_file.h"
#include "platform/host.h"
#include "terminal/caller_info.h"
#include "terminal/time_routines.h"

namespace bbs {

using namespace terminal;
using namespace data;

namespace {

using platform::Failure;
using platform::Result;

// The steps of a reader's errors after its first.
constexpr int kCannotRead = 1;

// The failure of a file that was opened but does not hold what the reader needs.
Failure not_whole(int number, const SharedFile& file, const std::string& detail) {
    return Failure{number, file.path, 0, detail};
}

// Opens the file `name` of the BBS directory for reading, binary, without creation; when it
// cannot, error `number` with the path and the system's error.
Result<void> open_drop_file(SharedFile& file, const BbsDirectory& directory, const char* name,
                            int number) {
    const std::string path = directory.file(name);
    if (path.size() >= sizeof file.path) return Failure{number, path, ENAMETOOLONG, ""};
    std::snprintf(file.path, sizeof file.path, "%s", path.c_str());
    if (const Result<void> opened = open_shared(file, kModeRead, 1, 0); !opened)
        return Failure{number, path, opened.failure().sysErrno, ""};
    return {};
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

// MESSAGES record of the node, with the sysop's switches taken; errors `first` and the next.
Result<void> read_messages(CallerInfo& callerInfo, int node, const BbsDirectory& directory,
                           uint8_t record[kRbbsRecordSize], int first) {
    SharedFile file;
    if (Result<void> open = open_drop_file(file, directory, "MESSAGES", first); !open) return open;
    const bool ok = read_record(file, messages_offset(node), record, kRbbsRecordSize);
    close_shared(file);
    if (!ok)
        return not_whole(first + kCannotRead, file, "no record for node " + std::to_string(node));
    take_messages_flags(record, callerInfo);
    return {};
}

// Reads up to the table's lines of a line-oriented door file; errors `first` (cannot be
// opened) and the next (fewer than minLines).
Result<void> read_door_lines(const BbsDirectory& directory, const char* fileName, int minLines,
                             DropLines& lines, int first) {
    SharedFile file;
    if (Result<void> open = open_drop_file(file, directory, fileName, first); !open) return open;
    read_lines(file, lines);
    close_shared(file);
    if (lines.count() < minLines)
        return not_whole(first + kCannotRead, file,
                         "it has " + std::to_string(lines.count()) + " lines of the " +
                             std::to_string(minLines) + " it needs");
    return {};
}

// DORINFOx.DEF of the node: errors `first` cannot be opened, the next fewer than 12 lines.
Result<void> read_dorinfo(int node, const BbsDirectory& directory, DropLines& lines, int first) {
    char name[13];
    if (!dorinfo_name(node, name))
        return Failure{first, "", 0, "the node has no DORINFOx.DEF name (nodes 0 to 35 have one)"};
    return read_door_lines(directory, name, 12, lines, first);
}

// The door file of a line-oriented family (maxLines read, fewer than minLines refused)
// taken into the caller's information; nothing for a local caller.
Result<void> read_line_family(CallerInfo& callerInfo, const BbsDirectory& directory,
                              const char* fileName, int maxLines, int minLines, int first,
                              void (*take)(const DropLines&, int32_t, CallerInfo&)) {
    if (callerInfo.comPort == 0) return {};
    DropLines lines(maxLines, kDropLineChars);
    Result<void> read = read_door_lines(directory, fileName, minLines, lines, first);
    if (!read) return read;
    take(lines, seconds_now(), callerInfo);
    return {};
}

// PCBOARD.SYS taken by the version's `take`; nothing for a local caller.
Result<void> read_pcboard(CallerInfo& callerInfo, const BbsDirectory& directory,
                          const char* fileName, int first,
                          void (*take)(const uint8_t[kPcboardSize], int32_t, CallerInfo&)) {
    if (callerInfo.comPort == 0) return {};
    uint8_t data[kPcboardSize];
    SharedFile file;
    if (Result<void> open = open_drop_file(file, directory, fileName, first); !open) return open;
    const bool ok = read_record(file, 0, data, kPcboardSize);
    close_shared(file);
    if (!ok)
        return not_whole(first + kCannotRead, file,
                         "it is shorter than " + std::to_string(kPcboardSize) + " bytes");
    take(data, seconds_now(), callerInfo);
    return {};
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

Result<void> read_rbbs15_info(CallerInfo& callerInfo, int node, const BbsDirectory& directory,
                              const char*, int first) {
    // The steps of its errors after MESSAGES's two.
    constexpr int kUsersNotOpened = 2, kNotInUsers = 3, kPasswrdsNotOpened = 4, kNoLevelLine = 5;
    if (callerInfo.comPort == 0) return {};
    uint8_t record[kRbbsRecordSize];
    Result<void> messages = read_messages(callerInfo, node, directory, record, first);
    if (!messages) return messages;
    raw_caller_name(callerInfo.callerName, record);

    SharedFile users;
    if (Result<void> open = open_drop_file(users, directory, "USERS", first + kUsersNotOpened);
        !open)
        return open;
    uint8_t user[kRbbsRecordSize];
    bool found = false;
    while (shared_read(users, user, kRbbsRecordSize) == kRbbsRecordSize) {
        if (users_record_matches(user, record)) {
            found = true;
            break;
        }
    }
    close_shared(users);
    if (!found)
        return not_whole(first + kNotInUsers, users, "the caller named in MESSAGES is not in it");
    const int32_t now = seconds_now();
    take_users_record(user, now, callerInfo);

    SharedFile passwords;
    if (Result<void> open =
            open_drop_file(passwords, directory, "PASSWRDS", first + kPasswrdsNotOpened);
        !open)
        return open;
    std::string line;
    int32_t minutes = 0;
    bool matched = false;
    while (!matched && next_drop_line(passwords, kPasswrdsLineChars, line)) {
        matched = passwrds_minutes(line.c_str(), callerInfo.securityLevel, &minutes);
    }
    close_shared(passwords);
    if (!matched)
        return not_whole(first + kNoLevelLine, passwords,
                         "no line has the caller's security level");
    callerInfo.timeToLeave =
        saturate32(static_cast<int64_t>(minutes) * 60 + callerInfo.timeLoggedOn);
    callerInfo.timeEntered = now;
    return {};
}

Result<void> read_rbbs_info(CallerInfo& callerInfo, int node, const BbsDirectory& directory,
                            const char*, int first) {
    constexpr int kDorinfo = 2;  // DORINFOx.DEF's errors follow MESSAGES's two
    if (callerInfo.comPort == 0) return {};
    uint8_t record[kRbbsRecordSize];
    Result<void> messages = read_messages(callerInfo, node, directory, record, first);
    if (!messages) return messages;
    DropLines lines(12, kDropLineChars);
    Result<void> door = read_dorinfo(node, directory, lines, first + kDorinfo);
    if (!door) return door;
    take_dorinfo(lines, false, seconds_now(), callerInfo);
    return {};
}

Result<void> read_qbbs_info(CallerInfo& callerInfo, int node, const BbsDirectory& directory,
                            const char*, int first) {
    if (callerInfo.comPort == 0) return {};
    DropLines lines(12, kDropLineChars);
    Result<void> door = read_dorinfo(node, directory, lines, first);
    if (!door) return door;
    callerInfo.sysopSnoop = '1';
    callerInfo.sysopAvailable = '1';
    callerInfo.sysopAnnoy = '0';
    take_dorinfo(lines, true, seconds_now(), callerInfo);
    return {};
}

Result<void> read_pcboard12_info(CallerInfo& callerInfo, int, const BbsDirectory& directory,
                                 const char* fileName, int first) {
    return read_pcboard(callerInfo, directory, fileName, first, take_pcboard12);
}

Result<void> read_pcboard14_info(CallerInfo& callerInfo, int, const BbsDirectory& directory,
                                 const char* fileName, int first) {
    return read_pcboard(callerInfo, directory, fileName, first, take_pcboard14);
}

Result<void> read_wildcat_info(CallerInfo& callerInfo, int, const BbsDirectory& directory,
                               const char* fileName, int first) {
    return read_line_family(callerInfo, directory, fileName, kWildcatLines, kWildcatLines, first,
                            take_wildcat);
}

Result<void> read_gap_info(CallerInfo& callerInfo, int, const BbsDirectory& directory,
                           const char* fileName, int first) {
    return read_line_family(callerInfo, directory, fileName, kGapMaxLines, kGapMinLines, first,
                            take_gap);
}

Result<void> read_wwiv_info(CallerInfo& callerInfo, int, const BbsDirectory& directory,
                            const char* fileName, int first) {
    return read_line_family(callerInfo, directory, fileName, kWwivMaxLines, kWwivMinLines, first,
                            take_wwiv);
}

Result<void> read_spitfire_info(CallerInfo& callerInfo, int, const BbsDirectory& directory,
                                const char* fileName, int first) {
    return read_line_family(callerInfo, directory, fileName, kSpitfireMaxLines, kSpitfireMinLines,
                            first, take_spitfire);
}

Result<void> read_door32_info(CallerInfo& callerInfo, int, const BbsDirectory& directory,
                              const char* fileName, int first) {
    constexpr int kDamaged = 2;  // after: cannot be opened, fewer than 11 lines
    if (callerInfo.comPort == 0) return {};
    DropLines lines(kDoor32Lines, kDropLineChars);
    Result<void> read = read_door_lines(directory, fileName, kDoor32Lines, lines, first);
    if (!read) return read;
    platform::LineOffer offer;
    if (!take_door32(lines, seconds_now(), callerInfo, offer)) {
        return Failure{first + kDamaged, directory.file(fileName), 0,
                       "line 1 must be 0, 1 or 2, and line 7 (or 6) the caller's name"};
    }
    platform::host().offer_line(offer);
    return {};
}

}  // namespace bbs
