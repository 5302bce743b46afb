// `mirabet --check <node> <bbs-directory> <type>`: reads the BBS's files as a visit would
// and says in plain words what it understood and which line it would use, without opening
// any casino file, the caller's line or the local screen. Exit code 0 when a visit would
// start, 1 (with the reason) when not.
#pragma once

// True when `argv[1]` asks for the check.
bool is_check_request(int argc, char** argv);
// Runs the check for main's arguments; the program's exit code.
int run_check(int argc, char** argv);
