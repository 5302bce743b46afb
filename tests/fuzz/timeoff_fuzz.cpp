// TIMEOFFx.DOR's fields, taken from its lines: the names directory and line 8 end within
// their buffers, the directory holds no blank, and NAMES.DOR's path is built only when it
// fits.
#include <cstring>
#include <string>

#include "bbs/monitor_fields.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bbs::DropLines lines(bbs::kTimeoffLines, bbs::kTimeoffLineChars);
    lines.add_all(std::string(reinterpret_cast<const char*>(data), size));
    bbs::MonitorTimeoff t;
    bbs::take_timeoff(lines, t);
    fuzzing::check_terminated(t.namesDirectory, sizeof t.namesDirectory, "namesDirectory");
    fuzzing::check_terminated(t.line8, sizeof t.line8, "line8");
    FUZZ_CHECK(std::strpbrk(t.namesDirectory, " \t\r\n") == nullptr);
    if (lines.count() < 2) FUZZ_CHECK(t.namesRecord == -1);

    for (size_t room : {size_t(1), size_t(13), size_t(40), size_t(80)}) {
        char path[80];
        std::memset(path, 0x5A, sizeof path);
        if (bbs::names_dor_path(t.namesDirectory, path, room)) {
            fuzzing::check_terminated(path, room, "NAMES.DOR path");
            const size_t length = std::strlen(path);
            FUZZ_CHECK(length >= 9 && std::strcmp(path + length - 9, "NAMES.DOR") == 0);
        }
        for (size_t i = room; i < sizeof path; ++i) FUZZ_CHECK(path[i] == 0x5A);
    }
    const int32_t offset = bbs::names_record_offset(t.namesRecord);
    FUZZ_CHECK(t.namesRecord < 1 ? offset == -1
                                 : offset == (t.namesRecord - 1) * bbs::kNamesRecordSize);
    return 0;
}
