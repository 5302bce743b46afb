// What the libFuzzer harnesses share: a private directory made current for the whole run,
// the fake machine installed, one input split into several files, and the checks of what
// the parsers' headers promise. A broken promise aborts with its reason, so libFuzzer keeps
// the input that broke it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "casino/door_state.h"
#include "support/fake_host.h"

namespace fuzzing {

// At the start of each input: the first time, a fresh directory under $TMPDIR (or /tmp)
// made current and removed at exit; each time, a fresh fake machine (22 December 2026,
// noon) installed and the terminal's state put back to its start values.
fake::FakeHost& start();
// The fake machine start() installed, as it stands.
fake::FakeHost& host();
// The door's state start() installed and put back, to hand to what runs on it.
casino::DoorState& door();

// The input cut at each "\n#FILE#\n" into `count` parts (missing parts are empty, the last
// part takes the rest), so that one input can stand for several files.
std::vector<std::string> split_files(const uint8_t* data, size_t size, size_t count);

// Writes `bytes` as `path` (relative to the current directory), replacing the file.
void write_file(const std::string& path, const std::string& bytes);
void remove_file(const std::string& path);
// The whole file, "" when it cannot be read.
std::string read_file(const std::string& path);

// Aborts with `what` when `ok` is false.
void check(bool ok, const char* what);
// A NUL within the field's buffer.
void check_terminated(const char* field, size_t size, const char* what);
// A name of `length` characters padded with blanks: no NUL before `length`, one at it.
void check_padded(const char* field, size_t length, const char* what);

// Takes a little-endian signed 16-bit number off the front of the input; 0, taking nothing,
// when fewer than two bytes are left.
int take_le16(const uint8_t*& data, size_t& size);

}  // namespace fuzzing

#define FUZZ_CHECK(condition) ::fuzzing::check((condition), #condition)
