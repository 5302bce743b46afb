// Who the caller is: the NODES.BBS lookup and the reader of the BBS type's drop file.
#pragma once

#include <cstdint>

//
// NODES.BBS is optional: without it the caller is on COM1, whose line MIRABET_COM1 names
// or, unset, the line choice finds from what the BBS handed over (platform/line_choice.h).
// With a remote caller, a line choice that finds no line gives kNoCallerLine. DOOR32.SYS
// gives -91 (cannot be opened), -92 (fewer than 11 lines) and -93 (damaged).
int16_t read_bbs_info(int node, const char* directory, const char* bbsType);

constexpr int16_t kNoCallerLine = -95;

// read_bbs_info without touching the local screen (nothing is shown or blanked): what
// `mirabet --check` runs. `readerRan` tells whether a drop-file reader filled the record.
int16_t read_caller_files(int node, const char* directory, const char* bbsType, bool* readerRan);

// The file the reader of a BBS type reads first ("DOOR32.SYS", "DORINFOx.DEF", ...), and the
// offset read_bbs_info adds to its codes; null (offset 0) for an unknown type.
const char* bbs_type_file(const char* bbsType, int16_t* offset = nullptr);

// Sets sysopSnoop to "1" and comPort from line max(node, 1) of bbsDirectory's NODES.BBS:
// 0, -1 the file cannot be opened, -2 it has fewer lines, -3 the line names no COM port;
// 1 when there is no NODES.BBS (comPort is then 1).
int16_t lookup_node_port(int node);
