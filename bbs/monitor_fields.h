// The supervisor's files, taken from bytes already read (monitor.cpp opens them).
#pragma once

#include <cstddef>
#include <cstdint>

#include "bbs/drop_fields.h"

namespace bbs {

constexpr int kNamesRecordSize = 64;
constexpr int kTimeoffLines = 8;
constexpr size_t kNamesDirectorySize = 40;  // 39 characters and the terminator
constexpr size_t kTimeoffLine8Size = 55;

// What TIMEOFFx.DOR says. A line the file does not have leaves its default.
struct MonitorTimeoff {
    int32_t timeEnd = 0;        // line 1: second of the day the caller's time ends
    int16_t namesRecord = -1;   // line 2: record in NAMES.DOR, from 1
    int16_t lineFeedNulls = 0;  // line 5
    int16_t graphicsLevel = 0;  // line 6: 2 = ANSI
    char namesDirectory[kNamesDirectorySize] = {};  // line 7 up to a blank or the line end
    char line8[kTimeoffLine8Size] = {};             // line 8, kept for the supervisor
};

// Lines 7 and 8 are cut to their buffers.
void take_timeoff(const DropLines& lines, MonitorTimeoff& out);

// namesDirectory + "\" (unless it is empty or ends in "\" or ":") + "NAMES.DOR"; false when
// the path does not fit in `size` bytes.
bool names_dor_path(const char* directory, char* path, size_t size);

// Byte offset of NAMES.DOR record n (from 1); -1 for a record before the first.
int32_t names_record_offset(int record);

}  // namespace bbs
