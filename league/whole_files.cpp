/*
 * Puts the league's files in place through platform::Directory handles and turns the errno values
 * these return into sentences for the sysop. send_to_outbox runs the whole path for one file:
 * open_outbox opens the outbox and its staging folder and sweeps the latter, the file is written
 * there and moved in, and remove_older then clears what it replaces. Ownership of a file is judged
 * by its name, which split_exchange_name takes apart, so the prefix and tail decide what may be
 * removed.
 */
#include "league/whole_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace league {

namespace {

constexpr const char* kStaging = ".miraleague";

// "l7-alpha-12.mls" -> prefix "l7-alpha-", sequence 12, tail ".mls"; false for any other name.
bool split_exchange_name(const std::string& name, std::string& prefix, unsigned long long& seq,
                         std::string& tail) {
    // The last dash counts, so a board id may hold dashes itself: "l7-my-board-12.mls" has the
    // prefix "l7-my-board-". The tests ask for at least one character between dash and dot, and
    // for a tail of a dot and three characters.
    size_t dash = name.rfind('-');
    size_t dot = name.rfind('.');
    if (dash == std::string::npos || dot == std::string::npos || dot < dash + 2 ||
        name.size() - dot != 4)
        return false;
    std::string digits = name.substr(dash + 1, dot - dash - 1);
    // Nineteen digits come to at most 9999999999999999999, which fits in 64 bits, so stoull below
    // cannot throw for overflow.
    if (digits.size() > 19 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // The prefix keeps its closing dash, so the files of board "al" are never taken for those of
    // "alpha".
    prefix = name.substr(0, dash + 1);
    tail = name.substr(dot);
    seq = std::stoull(digits);
    return true;
}

}  // namespace

// Each text starts with the path, so that callers can set their own words before it, as in "cannot
// write " or "refused to write ".
std::string refusal(const std::string& path, int err) {
    switch (err) {
        case ELOOP:
            return path +
                   " is a symbolic link, which miraleague did not make: nothing is written or "
                   "removed through it (remove the link)";
        case EPERM:
            return path +
                   " is not a plain file of the user running miraleague, so not one it wrote: "
                   "it is left as it is";
        case ENOTDIR:
            return path + " is not a folder (remove it)";
        case EISDIR:
            return path + " is a folder, where a file is written (remove it)";
        case EEXIST:
            return path + " is already there";
        case ESTALE:
            return path + " was replaced while it was read";
        default:
            return path + ": " + std::strerror(err);
    }
}

platform::Result<void> write_whole_in(const platform::Directory& folder, const std::string& name,
                                      const std::string& bytes) {
    int err = folder.write_whole(name, bytes.data(), bytes.size());
    if (err == 0) return {};
    // A link or a folder in the way is worded as a refusal, since the sysop has to remove it;
    // other errors are plain failures.
    return league_failure(err == ELOOP || err == EISDIR
                              ? "refused to write " + refusal(folder.path_of(name), err)
                              : "cannot write " + refusal(folder.path_of(name), err));
}

platform::Result<void> write_whole(const std::string& path, const std::string& bytes) {
    size_t slash = path.rfind('/');
    // "state.json" gives the folder ".", "/state.json" gives "/", and "/a/state.json" gives "/a".
    std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string error;
    platform::Directory folder = platform::Directory::open(dir, error);
    if (!folder.valid()) return league_failure(error);
    return write_whole_in(folder, name, bytes);
}

// Does not use refusal() for its errors, because the advice differs: a removed folder is made anew
// by the next run.
platform::Result<platform::Directory> own_folder(const platform::Directory& parent,
                                                 const std::string& name, bool create) {
    int err = 0;
    platform::Directory folder = parent.open_own_folder(name, create, 0755, err);
    std::string path = parent.path_of(name);
    if (folder.valid()) return folder;
    if (err == ELOOP)
        return league_failure("refused the folder " + path +
                ": it is a symbolic link, which miraleague did not make; nothing is written or "
                "removed through it (remove the link, and the next run makes the folder anew)");
    // The uid is named because running under another user than before is enough to end up here.
    if (err == EPERM)
        return league_failure(
            "refused the folder " + path + ": it is not owned by the user running " +
            "miraleague (uid " + std::to_string(::geteuid()) +
            "), so not one it made; nothing in it is touched (remove it, and the next run "
            "makes the folder anew)");
    if (err == ENOTDIR)
        return league_failure("refused the folder " + path + ": it is not a folder (remove it)");
    return league_failure("cannot open the folder " + path + ": " + std::strerror(err));
}

void sweep_leftovers(const platform::Directory& folder, const std::string& prefix) {
    std::vector<std::string> names;
    int err = 0;
    // Sweeping is a best effort: a folder that cannot be opened or listed is passed over without a
    // word.
    if (!folder.valid() || !folder.names(names, err)) return;
    for (const std::string& n : names)
        if (platform::Directory::is_temporary_name_of(n, prefix)) folder.remove_own_file(n);
}

platform::Result<void> open_outbox(const std::string& outbox, const std::string& name,
                                   Outbox& out) {
    std::string prefix, tail;
    unsigned long long sequence = 0;
    // Tested before anything is opened, so a bad name leaves no staging folder behind.
    if (!split_exchange_name(name, prefix, sequence, tail))
        return league_failure("not a name of this board's files: " + name);
    std::string error;
    out.box = platform::Directory::open(outbox, error);
    if (!out.box.valid()) return league_failure(error);
    platform::Result<platform::Directory> staging = own_folder(out.box, kStaging, true);
    if (!staging) return staging.failure();
    out.staging = std::move(staging.value());
    // The hidden folder holds nothing between two runs but what a killed one left: this
    // board's files and their temporary files, and nothing else is ever removed from it.
    std::vector<std::string> names;
    int err = 0;
    // If the listing fails, the leftovers stay and the outbox still counts as open.
    if (out.staging.names(names, err)) {
        for (const std::string& n : names) {
            std::string p, t;
            unsigned long long s = 0;
            // For "l7-alpha-12.mls" this takes "l7-alpha-11.mls" and also a higher number, as the
            // sequence is not looked at, but neither "l7-beta-3.mls" nor "l7-alpha-11.mlt".
            // Temporary names are matched by the prefix alone.
            bool ours = (split_exchange_name(n, p, s, t) && p == prefix && t == tail) ||
                        platform::Directory::is_temporary_name_of(n, prefix);
            if (ours) out.staging.remove_own_file(n);
        }
    }
    return {};
}

// Call this only once `name` is in the outbox; before that it would remove the older file with
// nothing to take its place.
void remove_older(const Outbox& outbox, const std::string& name, std::vector<std::string>& notes) {
    std::string prefix, tail;
    unsigned long long sequence = 0;
    std::vector<std::string> names;
    int err = 0;
    if (!split_exchange_name(name, prefix, sequence, tail) || !outbox.box.names(names, err))
        return;
    // This board's older files of the kind: a newer one replaces them.
    for (const std::string& n : names) {
        std::string p, t;
        unsigned long long s = 0;
        // Sequences are compared as numbers, so 9 is older than 12 although it sorts after it as
        // text. An equal one is the file just put in, and it stays.
        if (!split_exchange_name(n, p, s, t) || p != prefix || t != tail || s >= sequence)
            continue;
        int left = outbox.box.remove_own_file(n);
        // ENOENT means the file went away after the listing, for example with the mailer, so there
        // is nothing to report.
        if (left != 0 && left != ENOENT)
            notes.push_back("left " + n + " in " + outbox.box.path() + ", though older than " +
                            name + ": " + refusal(outbox.box.path_of(n), left));
    }
}

platform::Result<void> send_to_outbox(const std::string& outbox, const std::string& name,
                                      const std::string& bytes, std::vector<std::string>& notes) {
    Outbox out;
    platform::Result<void> opened = open_outbox(outbox, name, out);
    if (!opened) return opened;
    int err = out.staging.write_and_move(bytes.data(), bytes.size(), 0666, out.box, name);
    // Returning here leaves the older files in the outbox, so a failed send does not take away
    // what was already waiting.
    if (err != 0)
        return league_failure("cannot put " + name + " into " + outbox + ": " +
                              refusal(out.staging.path(), err));
    // What cannot be removed only adds to the notes; the send has succeeded all the same.
    remove_older(out, name, notes);
    return {};
}

}  // namespace league
