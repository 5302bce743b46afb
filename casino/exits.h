// The five ways a run ends.
#pragma once

#include <cstdint>

[[noreturn]] void end_visit();
// What the caller is told when the visit could not be saved at its end.
extern const char* const kVisitNotSavedLine;
[[noreturn]] void fatal_exit();
// fatal_exit after a fatal error of the data files (108 to 134): exit code 1, so that the
// BBS does not take the failure for a visit.
[[noreturn]] void fatal_data_error_exit();
[[noreturn]] void plain_exit();
// A refusal before play (the casino cannot save, the node or the player is in use):
// nothing saved, exit code 1.
[[noreturn]] void refusal_exit();
