// Line input (get_line) on whatever the caller or the local keyboard types: the line ends
// within its 81 bytes and the guard bytes around them are untouched; it holds printable
// characters only (or a line-event token); with a masked echo (the editor's password) the
// caller's line gets the mask for every character typed, never the character. The first
// input byte picks the side that types (line or local keyboard), the echo's line end
// (get_line_crlf) or the mask, whether the line is lost after the typing and whether the
// time is nearly up; each other byte is a key, 50 ms after the one before.
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "terminal/caller_info.h"
#include "terminal/input.h"
#include "terminal/terminal_state.h"

namespace {

constexpr size_t kGuard = 64;
constexpr size_t kLine = 81;
constexpr uint8_t kGuardByte = 0xA5;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fake::FakeHost& host = fuzzing::start();
    const uint8_t how = data[0];
    const std::string keys(reinterpret_cast<const char*>(data + 1), size - 1);
    const bool remote = how & 1;
    terminal::terminal_state().callerInfo.comPort = remote ? 1 : 0;
    terminal::terminal_state().callerInfo.timeEntered =
        terminal::terminal_state().callerInfo.timeLoggedOn = 12 * 3600;
    terminal::terminal_state().callerInfo.timeToLeave =
        12 * 3600 + ((how & 8) ? 400 : 3600);  // near the warning
    if (remote) {
        host.type_line(keys, 50);
        if (how & 4) {
            host.drop_carrier(int(keys.size()) * 50 + 10);
        } else {
            host.type_line("\r", 50);
        }
    } else {
        for (char c : keys) host.press_local(uint8_t(c), 50);
        host.press_local('\r', 50);
    }

    uint8_t area[kGuard + kLine + kGuard];
    std::memset(area, kGuardByte, sizeof area);
    char* line = reinterpret_cast<char*>(area + kGuard);
    const char mask = (how & 16) ? '*' : 0;
    if (how & 2) {
        terminal::get_line_crlf(line);
    } else {
        terminal::get_line(line, mask);
    }
    for (size_t i = 0; i < kGuard; ++i) {
        FUZZ_CHECK(area[i] == kGuardByte);
        FUZZ_CHECK(area[kGuard + kLine + i] == kGuardByte);
    }
    fuzzing::check_terminated(line, kLine, "the line");
    for (const char* p = line; *p != '\0'; ++p) {
        FUZZ_CHECK(static_cast<unsigned char>(*p) >= 32 && static_cast<unsigned char>(*p) < 128);
    }
    // Without the time warning's text, a masked echo is masks and backspaces only.
    if (mask != 0 && remote && !(how & 2) && !(how & 8)) {
        for (char c : host.line_.sent) FUZZ_CHECK(c == mask || c == '\b' || c == ' ');
    }
    return 0;
}
