// What the sysop must know about a failed drop-file dispatch besides its number: the file
// concerned with its full path (in the BBS directory, or the casino's under the
// supervisor), the node, and why (the system's error text, the lines the file has, the
// value that was refused).
#pragma once

#include <string>

// The context of read_bbs_info's result `code` for the node and BBS type of the command
// line, read from callerInfo's bbsDirectory and the files as they are now.
std::string bbs_failure_context(int code, int node, const char* bbsType);

// For a drop file of the type that is not there: the drop files of other types the BBS
// directory holds, and the type to give ("the BBS directory holds DOOR.SYS (type GAP): give
// that type on the command line"); empty when it holds none.
std::string other_drop_files(int node, const char* bbsType);

// The numbered message of a failed read_bbs_info result, and whether start-up shows it;
// any code not in the table is error 235.
std::string bbs_failure_text(int code, bool* shown);
// Logs (and for most codes shows) the message of a failed read_bbs_info result; `context`
// (the file, node or value concerned) goes to the sysop's report.
void report_bbs_failure(int code, const std::string& context = std::string());
