// Every file the league writes is written whole beside the old one and moved into place,
// relative to a handle of its folder (platform/directory.h): a name that is a symbolic link
// is never written through, a temporary file is made only where nothing is, and only plain
// files of this user with the league's own names are ever removed. These wrap that with
// the reason in plain words.
#pragma once

#include <string>
#include <vector>

#include "platform/directory.h"
#include "league/league_failure.h"

namespace league {

// What was refused or failed, in words: "<path>: <why>".
std::string refusal(const std::string& path, int err);

// `path` is a folder (as the sysop named it) and a name in it.
platform::Result<void> write_whole(const std::string& path, const std::string& bytes);
platform::Result<void> write_whole_in(const platform::Directory& folder, const std::string& name,
                                      const std::string& bytes);

// A folder of the league's own making in `parent` (bad/, boards/, an outbox's
// .miraleague/), made when missing and `create`; refused with the reason when it is a link,
// not a folder or not this user's.
platform::Result<platform::Directory> own_folder(const platform::Directory& parent,
                                                 const std::string& name, bool create);

// Removes the temporary files a killed run left in `folder` (".<prefix>....XXXXXX"), when
// they are plain files of this user.
void sweep_leftovers(const platform::Directory& folder, const std::string& prefix);

// Puts `bytes` into `outbox` as `name` (l<league>-<board>-<sequence>.ml?). The file is made
// whole in the outbox's hidden folder .miraleague/ and then moved in, so a mailer scanning
// the outbox at any moment sends either nothing or the whole file, never a part or a
// temporary name. This board's older files of that kind are then removed from the outbox;
// what is left there though it bears such a name (a link, a file of another user) is said in
// `notes`.
platform::Result<void> send_to_outbox(const std::string& outbox, const std::string& name,
                                      const std::string& bytes, std::vector<std::string>& notes);

// send_to_outbox in its steps, for many outboxes at once (a FileBatch puts the files in):
// the outbox and its hidden folder opened, what a killed run left there swept...
struct Outbox {
    platform::Directory box, staging;
};
platform::Result<void> open_outbox(const std::string& outbox, const std::string& name,
                                   Outbox& out);
// ...and, once `name` is in, this board's older files of that kind removed.
void remove_older(const Outbox& outbox, const std::string& name, std::vector<std::string>& notes);

}  // namespace league
