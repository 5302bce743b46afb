// `mirainit --help` and `mirainit --version`: a first argument starting with "--" is never
// a directory, so they create nothing.
#pragma once

namespace init {

// Answers --help or --version on standard output, or names an unknown option on standard
// error; returns the exit code then. -1 when the first argument is no option.
int answer_init_option(int argc, char** argv);

}  // namespace init
