// What the sysop is told besides MIRABET.ERR. Every entry of the log, and every refusal,
// is also written as one plain English line:
// - on standard error, which BBS packages keep in their log of a door, unless standard
//   error reaches the caller's line or the screen the door draws on (the same file as
//   standard input or output, a MIRABET_COM<n> device or descriptor, or MIRABET_CONSOLE):
//   the caller must never receive it;
// - to the system log through syslog(3), always: facility LOG_USER (a door owns none of
//   the LOCAL facilities a site may have given out), ident the program's name, with its
//   process id; errors at LOG_ERR, refusals at LOG_WARNING, events at LOG_NOTICE.
#pragma once

#include <string>

namespace platform {

enum class ReportKind { kError, kRefusal, kEvent };

// The program's name in every report ("mirabet" unless set). A program without a caller's
// line (mirainit) reports on standard error whatever it is (`stderrAlways`).
void set_report_ident(const char* ident, bool stderrAlways = false);

// Hands one report line (without its line end) to the installed Host (platform/host.h),
// which on the real machine writes it to both places.
void sysop_report(ReportKind kind, const std::string& text);

// Writes one report line to both places.
void write_sysop_report(ReportKind kind, const std::string& text);

// True when standard error is the caller's line or the door's own screen (see above), or
// is not open at all.
bool stderr_reaches_the_caller();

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
// else "path: error text".
std::string write_failure(const std::string& dosPath, bool replacedWhole = false);

// Bytes from outside (a drop-file field, a command-line argument) made safe for a log: a
// control or non-ASCII byte becomes \xNN, at most `limit` bytes are kept.
std::string printable(const std::string& outside, size_t limit = 80);

}  // namespace platform
