// The lines of a text file as the drop-file readers see them: whatever the bytes, at most
// maxLines lines, each within the line length and ending before any NUL byte, and a line
// past the end reads "". The first input byte picks the file's line length and line count.
#include <cstring>
#include <string>

#include "bbs/drop_fields.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const int kLengths[] = {bbs::kDropLineChars,
                                   bbs::kNodesLineChars,
                                   bbs::kPasswrdsLineChars,
                                   bbs::kTimeoffLineChars,
                                   1,
                                   0};
    const int lineChars = kLengths[data[0] % 6];
    const int maxLines = 1 + (data[0] >> 3);  // 1 to 32
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    // Byte by byte, as the readers feed it, and whole, as the supervisor's files are.
    bbs::DropLines fed(maxLines, lineChars);
    for (char c : bytes) {
        if (!fed.add(static_cast<unsigned char>(c))) break;
    }
    fed.end();
    bbs::DropLines whole(maxLines, lineChars);
    whole.add_all(bytes);

    for (const bbs::DropLines* lines : {&fed, &whole}) {
        FUZZ_CHECK(lines->count() >= 0 && lines->count() <= maxLines);
        for (int n = 0; n <= lines->count() + 1; ++n) {
            const char* line = lines->line(n);
            FUZZ_CHECK(line != nullptr);
            FUZZ_CHECK(std::strlen(line) <= size_t(lineChars));
            FUZZ_CHECK(std::strchr(line, '\n') == nullptr);
            if (n < 1 || n > lines->count()) FUZZ_CHECK(line[0] == '\0');
        }
    }
    FUZZ_CHECK(fed.count() == whole.count());
    for (int n = 1; n <= fed.count(); ++n) FUZZ_CHECK(std::strcmp(fed.line(n), whole.line(n)) == 0);
    return 0;
}
