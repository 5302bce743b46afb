/*
 * Judges from ownership and mode bits whether another user could have arranged a folder or a
 * program, and words the answer as a sentence with the command that mends it. An empty string
 * means no objection, which is also the answer when stat fails. Both checks follow links with stat
 * and share the helpers that name users, groups and modes; they differ in how they treat the
 * group's write bit.
 */
#include "platform/file_trust.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/sysop_report.h"

namespace platform {

namespace {

std::string user_name(uid_t uid) {
    const passwd* pw = ::getpwuid(uid);
    if (pw != nullptr && pw->pw_name != nullptr) return printable(pw->pw_name, 32);
    return "uid " + std::to_string(uid);
}

std::string group_name(gid_t gid) {
    const group* gr = ::getgrgid(gid);
    if (gr != nullptr && gr->gr_name != nullptr) return printable(gr->gr_name, 32);
    return "gid " + std::to_string(gid);
}

// Whether this process runs in group `gid` (its effective or a supplementary group).
bool runs_in_group(gid_t gid) {
    // Asked separately because getgroups need not include the effective group.
    if (gid == ::getegid()) return true;
    // A size of 0 stores nothing and returns the number of supplementary groups, which sizes the
    // vector for the second call.
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[size_t(i)] == gid) return true;
    return false;
}

// "mode 0777, owner bob, group staff"
std::string described(const struct stat& st) {
    return "mode " + mode_text(st.st_mode) + ", owner " + user_name(st.st_uid) + ", group " +
           group_name(st.st_gid);
}

std::string the_door_user() {
    return "the door's user " + user_name(::geteuid());
}

}  // namespace

std::string directory_open_to_others(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    if ((st.st_mode & S_ISVTX) != 0) return {};
    const bool byAnyone = (st.st_mode & S_IWOTH) != 0;
    // Group write counts only when the process is outside that group: mode 0775 passes for a
    // member and is reported for anyone else.
    const bool byStrangersGroup = (st.st_mode & S_IWGRP) != 0 && !runs_in_group(st.st_gid);
    if (!byAnyone && !byStrangersGroup) return {};
    const std::string who = byAnyone ? "any user"
                                     : "the members of its group " + group_name(st.st_gid) +
                                           ", a group " + the_door_user() + " is not in";
    // Removes no more than was objected to: mode 0777 gives "o-w" when the group is the process's
    // own, which keeps its write access, and "go-w" when it is not.
    const char* const closing = byAnyone && byStrangersGroup ? "go-w" : byAnyone ? "o-w" : "g-w";
    return path + " (" + described(st) + ") can be written by " + who +
           ", who could put links there to files of " + the_door_user() + ": run chmod " + closing +
           " " + path;
}

std::string program_open_to_others(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return {};
    std::string target = absolute_path(path.compare(0, 2, "./") == 0 ? path.substr(2) : path);
    struct stat link;
    std::string named = target;
    char real[PATH_MAX];
    // lstat sees the link itself, while st above already describes what it leads to. The target is
    // resolved so that the chown or chmod advised names the real file; if realpath fails, the path
    // as given stays.
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) &&
        ::realpath(path.c_str(), real) != nullptr) {
        target = real;
        named += " (a link to " + target + ")";
    }
    named += " (" + described(st) + ")";
    const uid_t self = ::geteuid();
    // Ownership comes before the mode bits, since an owner can change the mode at will: a
    // stranger's file is refused even at 0755.
    if (st.st_uid != self && st.st_uid != 0) {
        return named + " belongs to neither " + the_door_user() +
               " nor root, so another user may have put it there: it is not run; if it is "
               "the one to run, run chown " +
               user_name(self) + " " + target;
    }
    // Unlike for a folder, group write is refused even when the process is in the group, so 0775
    // fails here whoever the members are.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        const std::string who = (st.st_mode & S_IWOTH) != 0
                                    ? std::string("any user")
                                    : "the members of its group " + group_name(st.st_gid);
        return named + " can be written by " + who + ": it is not run; run chmod go-w " + target;
    }
    return {};
}

}  // namespace platform
