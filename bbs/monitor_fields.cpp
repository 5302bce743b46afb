#include "bbs/monitor_fields.h"

#include <cstdio>
#include <cstring>

namespace bbs {

void take_timeoff(const DropLines& lines, MonitorTimeoff& out) {
    out = MonitorTimeoff{};
    const int count = lines.count();
    if (count >= 1) out.timeEnd = leading_number(lines.line(1));
    if (count >= 2) out.namesRecord = saturate16(leading_number(lines.line(2)));
    if (count >= 5) out.lineFeedNulls = saturate16(leading_number(lines.line(5)));
    if (count >= 6) out.graphicsLevel = saturate16(leading_number(lines.line(6)));
    if (count >= 7) {
        const char* text = lines.line(7);
        size_t n = 0;
        while (n + 1 < kNamesDirectorySize && text[n] != '\0' && text[n] != ' ' &&
               text[n] != '\t' && text[n] != '\r' && text[n] != '\n') {
            out.namesDirectory[n] = text[n];
            ++n;
        }
        out.namesDirectory[n] = '\0';
    }
    if (count >= 8) {
        std::strncpy(out.line8, lines.line(8), kTimeoffLine8Size - 1);
        out.line8[kTimeoffLine8Size - 1] = '\0';
    }
}

bool names_dor_path(const char* directory, char* path, size_t size) {
    const size_t length = std::strlen(directory);
    const bool separator =
        length > 0 && directory[length - 1] != '\\' && directory[length - 1] != ':';
    const int written =
        std::snprintf(path, size, "%s%sNAMES.DOR", directory, separator ? "\\" : "");
    return written >= 0 && static_cast<size_t>(written) < size;
}

int32_t names_record_offset(int record) {
    if (record < 1) return -1;
    return saturate32((static_cast<int64_t>(record) - 1) * kNamesRecordSize);
}

}  // namespace bbs
