// What the sysop is told besides MIRABET.ERR. Every entry of the log, and every refusal,
// is also written as one plain English line:
// - on standard error, which BBS packages keep in their log of a door, unless standard
//   error reaches the caller's line or the screen the door draws on (the same file as
//   standard input or output, a MIRABET_COM<n> device or descriptor, MIRABET_CONSOLE,
//   the line the door has opened, or DOOR_SOCKET_FD's socket): the caller must never
//   receive it; a line standard error does not take at once is dropped, never waited on
//   (platform/stderr_writer.h);
// - to the system log through syslog(3), always: facility LOG_USER (a door owns none of
//   the LOCAL facilities a site may have given out), ident the program's name, with its
//   process id; errors at LOG_ERR, refusals at LOG_WARNING, events at LOG_NOTICE;
// - appended to the report file when one is set (the door's MIRABET.CHK in the casino
//   directory), one line each with the date and the process id: the place a sysop can
//   read when the BBS keeps no log of the door's standard error and there is no system log.
#pragma once

#include <string>

namespace platform {

enum class ReportKind { kError, kRefusal, kEvent };

// The program's name in every report ("mirabet" unless set). A program without a caller's
// line (mirainit) reports on standard error whatever it is (`stderrAlways`).
void set_report_ident(const char* ident, bool stderrAlways = false);

// Writes one report line (without its line end) to every place.
void write_sysop_report(ReportKind kind, const std::string& text);

// True when standard error is the caller's line or the door's own screen (see above), or
// is not open at all.
bool stderr_reaches_the_caller();

// The descriptor of the caller's line once it is open (-1: none), so that a standard error
// that is the same socket or device is taken for the caller's.
void set_caller_line_fd(int fd);

// The file report lines are appended to from now on (relative to the working directory;
// empty: none). The line is written in one write, so two doors' lines never mix.
void set_report_file(const std::string& path);
// From now on the report file is written only when it is a plain file of this process's
// user with one name, never through a link (its folder is open to other users).
void keep_report_file_to_own_file();
// Appends `text` (whole lines, each with its line end) to the report file; false with the
// system's error text when it cannot be written.
bool append_to_report_file(const std::string& text, std::string& failure);
// "2026-12-25 17:40:01 mirabet[1234]" for a line of the report file, at this moment.
std::string report_file_stamp();

// One line to the system log alone, as write_sysop_report sends it there.
void write_system_log(ReportKind kind, const std::string& text);
// Where the system log's messages go: /dev/log is there (systemd's journal or rsyslog).
bool system_log_is_there();

}  // namespace platform
