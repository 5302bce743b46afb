// `mirabet --help` and `mirabet --version`. No invocation of the door starts with "--", so
// a first argument that does is one of these (or an option the door does not know).
#pragma once

namespace casino {

// Answers --help (the invocations, the BBS types, the environment, the exit codes) or
// --version on standard output, or names an unknown option on standard error; returns
// the exit code then. -1 when the first argument is no option: the door runs.
int answer_program_option(int argc, char** argv);

}  // namespace casino
