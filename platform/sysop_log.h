// What the sysop is told besides MIRABET.ERR. Every entry of the log, and every refusal,
// is also written as one plain English line:
// - on standard error, which BBS packages keep in their log of a door, unless standard
//   error reaches the caller's line or the screen the door draws on (the same file as
//   standard input or output, a MIRABET_COM<n> device or descriptor, or MIRABET_CONSOLE):
//   the caller must never receive it; a line standard error does not take at once is
//   dropped, never waited on (platform/stderr_writer.h);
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

// Writes one report line (without its line end) to both places.
void write_sysop_report(ReportKind kind, const std::string& text);

// True when standard error is the caller's line or the door's own screen (see above), or
// is not open at all.
bool stderr_reaches_the_caller();

}  // namespace platform
