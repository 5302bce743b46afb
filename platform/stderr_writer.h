// Standard error written without ever waiting. A BBS often hands a door a pipe to its own
// log (or its standard output) as standard error, and may stop reading it: a report line
// is then dropped, never waited on, so that neither a visit nor the door's ending is held
// by a log that nobody reads.
//
// The description of standard error is the BBS's as well, so its flags are never changed:
// - a socket is sent to with MSG_DONTWAIT;
// - a pipe or FIFO is written through a description of its own (opened once through
//   /proc/self/fd/2, non-blocking): a line of at most PIPE_BUF bytes goes whole or not at
//   all;
// - a regular file is written as it is (a file takes what it is given);
// - anything else (a terminal) only when poll says at once that it takes bytes, and at
//   most PIPE_BUF bytes at a time.
// A line of which only a part was taken is finished only if the rest goes at once; else
// the next line written starts on a line of its own. The lines dropped are counted and said
// in one line ahead of the next one that gets through.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Longest line written (its line end included): a longer one is cut, ending in "...".
constexpr size_t kStderrLineLimit = 4096;

// Writes `text`, one or more lines each ended by "\n" (a missing last line end is added),
// without waiting. `ident` names the program in the line that says how many were dropped
// ("<ident>: 12 lines of this report were dropped: standard error took nothing more").
// True when every line went out whole.
bool write_stderr_without_waiting(const std::string& text, const char* ident);

// The lines dropped since the program started (the ones said since included).
size_t stderr_lines_dropped();

}  // namespace platform
