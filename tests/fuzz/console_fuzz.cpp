// The sysop's console as it tracks the ANSI text the door sends (cursor moves, colours,
// scrolling, saved positions) beside the status bar's cells: whatever the bytes, the text
// cursor stays on the 80 x 25 screen. The input is the text; a byte 0xFF takes the next
// three as a console call (a status cell, a scroll, a clear, a cursor move). The first byte
// picks CP437 drawn as UTF-8 or not.
#include <fcntl.h>
#include <unistd.h>

#include "fuzz_support.h"
#include "platform/tty_console.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    platform::TtyConsoleOptions options;
    options.outFd = devNull;
    options.utf8 = data[0] & 1;
    platform::TtyConsole console(options);
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0xFF && i + 3 < size) {
            const uint8_t op = data[i + 1], a = data[i + 2], b = data[i + 3];
            i += 3;
            switch (op % 5) {
                case 0:
                    console.write_cell(a % 90 - 5, b % 30 - 3, a, b);
                    break;
                case 1:
                    console.scroll_window();
                    break;
                case 2:
                    console.clear_all();
                    break;
                case 3:
                    console.set_cursor(int(int8_t(a)), int(int8_t(b)));
                    break;
                default:
                    console.flush();
                    break;
            }
        } else {
            console.write(data[i]);
        }
        int col = -1, row = -1;
        console.get_cursor(col, row);
        FUZZ_CHECK(col >= 0 && col < 80 && row >= 0 && row < 25);
    }
    return 0;
}
