/*
 * Answers who owns a path, which groups a user is in and what the mode bits grant that user, from
 * the system's user and group databases and stat(2). casino_owner turns the owner of the casino
 * directory into an Account through account_of, and ownership_hint and wrong_user_refusal build
 * their messages on it. Ids without a name become text such as "uid 1005", so a message can still
 * be put together. Nothing is cached: each call asks the system again.
 */
#include "league/league_user.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/sysop_report.h"

namespace league {

std::string user_name(uid_t uid) {
    std::vector<char> buffer(16384);
    passwd entry = {};
    passwd* found = nullptr;
    // An unknown id also returns 0, but with `found` null, so both are tested. pw_name points into
    // `buffer` and must be copied into the result before the buffer goes.
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return found->pw_name;
    return "uid " + std::to_string(uid);
}

std::string group_name(gid_t gid) {
    std::vector<char> buffer(16384);
    group entry = {};
    group* found = nullptr;
    if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return found->gr_name;
    return "gid " + std::to_string(gid);
}

Account account_of(uid_t uid) {
    Account a;
    a.uid = uid;
    a.name = user_name(uid);
    std::vector<char> buffer(16384);
    passwd entry = {};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        a.gid = found->pw_gid;
        int count = 64;
        std::vector<gid_t> groups(static_cast<size_t>(count));
        // With too few slots getgrouplist returns -1 and sets `count` to the number needed: for a
        // user in 70 groups the first call fails with 64 slots, the second fits. The second
        // condition ends the loop when a failure asks for no more room.
        while (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0 &&
               count > int(groups.size()))
            groups.resize(size_t(count));
        groups.resize(size_t(std::max(count, 0)));
        a.groups = groups;
    }
    if (a.groups.empty()) a.groups.push_back(a.gid);
    return a;
}

Account running_account() {
    Account a;
    a.uid = ::geteuid();
    // The groups come from the process itself and not from the group database, so a membership
    // granted after it started does not show.
    a.gid = ::getegid();
    a.name = user_name(a.uid);
    a.groups.push_back(a.gid);
    int count = ::getgroups(0, nullptr);
    if (count > 0) {
        std::vector<gid_t> groups(static_cast<size_t>(count));
        count = ::getgroups(count, groups.data());
        for (int i = 0; i < count; ++i) a.groups.push_back(groups[size_t(i)]);
    }
    return a;
}

bool casino_owner(const std::string& casino, Account& owner) {
    struct stat st;
    if (::stat(casino.c_str(), &st) != 0) return false;
    owner = account_of(st.st_uid);
    return true;
}

bool may_access(const Account& who, const std::string& path, int want) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return false;
    // Root reads and writes whatever the bits say, but may execute a plain file only when at least
    // one of its three x bits is set.
    if (who.uid == 0) return (want & X_OK) == 0 || (st.st_mode & 0111) || S_ISDIR(st.st_mode);
    mode_t bits;
    // Just one set of bits counts, the first that fits: with mode 0640 the owner gets 6, a group
    // member 4, others 0. An owner whose own bits refuse is not helped by the group's.
    if (st.st_uid == who.uid)
        bits = (st.st_mode >> 6) & 7;
    else if (std::find(who.groups.begin(), who.groups.end(), st.st_gid) != who.groups.end())
        bits = (st.st_mode >> 3) & 7;
    else
        bits = st.st_mode & 7;
    return ((want & R_OK) == 0 || (bits & 4)) && ((want & W_OK) == 0 || (bits & 2)) &&
           ((want & X_OK) == 0 || (bits & 1));
}

std::string path_owner_text(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return "missing";
    return "owner " + user_name(st.st_uid) + ", group " + group_name(st.st_gid) + ", mode " +
           platform::mode_text(st.st_mode);
}

std::string ownership_hint(const std::string& casino, const std::string& path) {
    Account owner;
    std::string text;
    if (casino_owner(casino, owner))
        text = "it must belong to " + owner.name + ", the owner of the casino " + casino +
               ", who runs the league";
    else
        text = "it must belong to the owner of the casino " + casino;
    struct stat st;
    // Both branches open a parenthesis that the line after them closes.
    if (::lstat(path.c_str(), &st) == 0) text += " (it has " + path_owner_text(path);
    else text += " (it is missing";
    text += ", and this is user " + user_name(::geteuid()) + ")";
    return text;
}

std::string program_path() {
    char resolved[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", resolved, sizeof resolved - 1);
    if (n <= 0) return "miraleague";
    // readlink writes no terminating null, so the length must come from `n`.
    return std::string(resolved, size_t(n));
}

std::string wrong_user_refusal(const std::string& casino, const std::string& command) {
    Account owner;
    if (!casino_owner(casino, owner)) return "";
    uid_t me = ::geteuid();
    if (me == owner.uid) return "";
    return "the casino " + casino + " belongs to user " + owner.name + ", and this is user " +
           user_name(me) +
           ": the league's files (settings, secret key, state, bulletins) must be the casino "
           "owner's, so run miraleague as " +
           owner.name + ", for instance: /usr/sbin/runuser -u " + owner.name + " -- " + program_path() +
           " " + command;
}

}  // namespace league
