// Whether a folder the program writes in, or a program it runs, can have been arranged by
// another user than the one it runs as, judged as sshd's StrictModes judges a user's files.
//
// A folder another user can write may hold, under the names the program writes, links
// that user planted to files of the program's user elsewhere. A folder is open to others
// when any user may write it, or the members of a group the program's user is not in (its
// own groups, primary and supplementary, are the site's: a BBS's shared group is how a
// sysop gives a door's account its folder); the sticky bit (as on /tmp) closes either:
// the files already there are then removed or renamed only by their owners, and in a
// folder anyone may write the kernel (fs.protected_symlinks) follows no stranger's link.
// A program to run must belong to the program's user or to root and be writable by
// neither its group nor others.
#pragma once

#include <string>

namespace platform {

// Empty when the directory `path` (given absolute: the reason names it so) is not open to
// others, or cannot be looked at (what the program then fails to open says why); else why,
// in words: the directory, its mode, owner and group, and the chmod that closes it.
std::string directory_open_to_others(const std::string& path);

// Empty when the program at `path` (a link is judged by what it leads to) may be run, or
// does not exist; else why, in words, with the chown or chmod that mends it.
std::string program_open_to_others(const std::string& path);

}  // namespace platform
