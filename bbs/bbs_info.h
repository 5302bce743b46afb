// Who the caller is: the NODES.BBS lookup and the reader of the BBS type's drop file.
#pragma once

#include <cstdint>

int16_t read_bbs_info(int node, const char* directory, const char* bbsType);

// Sets sysopSnoop to "1" and comPort from line max(node, 1) of bbsDirectory's NODES.BBS:
// 0, -1 the file cannot be opened, -2 it has fewer lines, -3 the line names no COM port.
int16_t lookup_node_port(int node);
