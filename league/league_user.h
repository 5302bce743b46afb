// Who the league's files belong to. The league runs as the owner of the casino directory
// (the BBS's user): its settings, state, secret key and bulletins are that user's, and the
// mailer's folders are shared with it by group. These name users and say what one of them
// may do with a path, for the messages and the check.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace league {

struct Account {
    uid_t uid = 0;
    gid_t gid = 0;
    std::string name;           // the user's name, or "uid N" when it has none
    std::vector<gid_t> groups;  // every group of the user, its own first
};

// The account of a user id, with its groups.
Account account_of(uid_t uid);
// The user this process runs as.
Account running_account();
// The owner of the casino directory; false when it cannot be read.
bool casino_owner(const std::string& casino, Account& owner);

std::string user_name(uid_t uid);
std::string group_name(gid_t gid);

// What `who` may do with `path` by its owner, group and mode bits (R_OK, W_OK, X_OK of
// access(2)): the answer for that user whoever asks.
bool may_access(const Account& who, const std::string& path, int want);

// "owner ftn, group ftn, mode 2770" of an existing path, or "missing".
std::string path_owner_text(const std::string& path);

// The words to add to a failure on a league file: who must own it, who owns it and who ran.
std::string ownership_hint(const std::string& casino, const std::string& path);

// Empty when this process runs as the casino's owner; otherwise why it must not go on, in
// plain words with the command to use. `command` is the line to run again (without the
// program's name).
std::string wrong_user_refusal(const std::string& casino, const std::string& command);

// This program's own path, for the commands the messages give.
std::string program_path();

}  // namespace league
