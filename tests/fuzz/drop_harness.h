// The drop-file harnesses: the input becomes the BBS's files in the BBS directory, and the
// door reads them as the BBS type says, through read_bbs_info as at start-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace fuzzing {

// Writes NODES.BBS ("COM1", "COM2") and the input, split at "\n#FILE#\n", as `files` in
// BBS/, then reads node 1 as `bbsType`. Whatever the bytes, the caller's fields end within
// their buffers; a successful read gives a name of 31 characters padded with blanks, and
// the key wait that follows computes with the times read without overflow.
void read_drop_files(const char* bbsType, std::initializer_list<const char*> files,
                     const uint8_t* data, size_t size);

// The checks made after any read of the caller's information.
void check_caller_fields();
// One key from the line with the times just read: a key or a line event, nothing else.
void take_a_key();

}  // namespace fuzzing
