// Who the caller is: the NODES.BBS lookup and the reader of the BBS type's drop file.
#pragma once

#include <cstdint>

int16_t read_bbs_info(int node, const char* directory, const char* bbsType);
