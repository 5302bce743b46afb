// Who the caller is: the NODES.BBS lookup and the reader of the BBS type's drop file.
#pragma once

#include <cstdint>

#include "platform/failure.h"

namespace terminal {
struct CallerInfo;
}  // namespace terminal

namespace bbs {

class BbsDirectory;
struct SupervisorState;

//
// NODES.BBS is optional: without it the caller is on COM1, whose line MIRABET_COM1 names
// or, unset, the line choice finds from what the BBS handed over (platform/line_choice.h).
// With a remote caller, a line choice that finds no line gives kNoCallerLine. DOOR32.SYS
// gives errors 242 (cannot be opened), 243 (fewer than 11 lines) and 244 (damaged). A
// failure carries the number of its error (data/door_errors.h), the file it concerns and the
// system's error of the call that failed.
//
// Fills `callerInfo` for the node from the drop file of `bbsType` in `directory` (recorded in
// callerInfo.bbsDirectory for a node other than -1), or from the supervisor's files when no
// directory is given, what they say kept in `supervisor`.
platform::Result<void> read_bbs_info(terminal::CallerInfo& callerInfo, SupervisorState& supervisor,
                                     int node, const BbsDirectory& directory, const char* bbsType);

// The error of a remote caller whose line the door cannot find or speak.
constexpr int kNoCallerLine = 245;

// read_bbs_info without touching the local screen (nothing is shown or blanked): what
// `mirabet --check` runs. `readerRan` tells whether a drop-file reader filled the record.
platform::Result<void> read_caller_files(terminal::CallerInfo& callerInfo,
                                         SupervisorState& supervisor, int node,
                                         const BbsDirectory& directory, const char* bbsType,
                                         bool* readerRan);

// The file the reader of a BBS type reads first ("DOOR32.SYS", "DORINFOx.DEF", ...), and the
// error when that file cannot be opened (the next one: when it cannot be read); null (error
// 0) for an unknown type.
const char* bbs_type_file(const char* bbsType, int* openError = nullptr);

// Sets sysopSnoop to "1" and comPort from line max(node, 1) of the NODES.BBS in `directory`:
// true, or false when there is no NODES.BBS (comPort is then 1); error 201 the file cannot
// be opened, 202 it has fewer lines, 203 the line names no COM port.
platform::Result<bool> lookup_node_port(terminal::CallerInfo& callerInfo, int node,
                                        const BbsDirectory& directory);

}  // namespace bbs
