// The sysop's report (platform/sysop_log.h) as the door makes it: handed to the installed
// Host, and the words it gives a file that cannot be opened, read or written.
#pragma once

#include <string>

#include "platform/sysop_log.h"

namespace platform {

// Hands one report line (without its line end) to the installed Host (platform/host.h),
// which on the real machine writes it to standard error and the system log.
void sysop_report(ReportKind kind, const std::string& text);
// The path as this process opens it, made absolute: a DOS name as resolve_dos_path turns
// it, prefixed with the working directory when relative.
std::string absolute_path(const std::string& dosPath);

// "path: the system's error text" for errno `err`.
std::string path_error(const std::string& dosPath, int err);

// The same for a failed open of the shared files: a sharing conflict (the lock another
// node's writer holds) is said as such.
std::string open_failure(const std::string& dosPath, int err);

// Why `dosPath` cannot be opened for reading now: "path: error text", or "path" alone
// when it can.
std::string read_failure(const std::string& dosPath);

// Why this process could not write `dosPath` where it is to go, found without changing or
// creating anything: an existing file is opened for writing (no truncation, no append)
// and closed again; for a missing one, or one that is replaced whole (written beside and
// renamed, `replacedWhole`), its directory must let files be created. Empty when it can;
// else "path: error text", and for a write refused by the file's rights what mends it
// (permission_mend).
std::string write_failure(const std::string& dosPath, bool replacedWhole = false);

// For a write of `path` (a file, or the folder a file is made in) refused with errno `err`
// (EACCES, EPERM): "; it belongs to root (mode 0644) and the door runs as bbs: chown -R bbs:
// /opt/casino" (the whole working directory when it is that or lies directly in it), or for
// this user's own "; it is bbs's own, mode 0444: chmod u+w <path>". Empty for another error.
std::string permission_mend(const std::string& path, int err);

// The permission bits of `mode` as chmod takes them: "0644".
std::string mode_text(unsigned mode);

// Bytes from outside (a drop-file field, a command-line argument) made safe for a log: a
// control or non-ASCII byte becomes \xNN, at most `limit` bytes are kept.
std::string printable(const std::string& outside, size_t limit = 80);

}  // namespace platform
