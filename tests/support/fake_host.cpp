#include "support/fake_host.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "terminal/caller_info.h"
#include "terminal/input.h"
#include "terminal/output.h"
#include "terminal/terminal_state.h"

namespace fake {

namespace {

// A runaway wait (a test that scripted too little) must fail, not hang.
constexpr int64_t kMaxWaitedMs = 7LL * 24 * 3600 * 1000;

}  // namespace

int64_t local_ms(int year, int month, int day, int hour, int minute, int second, int hundredths) {
    std::tm tm = {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return int64_t(timegm(&tm)) * 1000 + hundredths * 10;
}

platform::LocalTime FakeClock::now() {
    std::time_t seconds = std::time_t(ms / 1000);
    std::tm tm = {};
    gmtime_r(&seconds, &tm);
    platform::LocalTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.weekday = tm.tm_wday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    t.hundredths = int((ms % 1000) / 10);
    return t;
}

bool FakeLine::carrier() {
    return dropAt < 0 || clock_.ms < dropAt;
}

bool FakeLine::data_ready() {
    return !input.empty() && input.front().at <= clock_.ms;
}

int FakeLine::read_byte() {
    if (!data_ready()) return -1;
    int byte = input.front().value;
    input.pop_front();
    return byte;
}

void FakeLine::send(uint8_t ch) {
    sent.push_back(char(ch));
}

void FakeConsole::write_cell(int col, int row, uint8_t ch, uint8_t attr) {
    if (row == 24 && col >= 0 && col < 80) statusCells[size_t(col)] = ch == 0 ? ' ' : char(ch);
    statusAttr = attr;
}

bool FakeConsole::key_waiting() {
    return !keys.empty() && keys.front().at <= clock_.ms;
}

uint16_t FakeConsole::read_key() {
    if (!key_waiting()) std::abort();  // the program reads only after key_waiting
    uint16_t key = keys.front().value;
    keys.pop_front();
    return key;
}

FakeHost::FakeHost() {
    lastScripted_ = clock_.ms;
}

FakeHost::~FakeHost() = default;

platform::Line* FakeHost::line(int comPort) {
    if (comPort == 0 || !hasLine) return nullptr;
    return &line_;
}

platform::Console* FakeHost::console(int) {
    return hasConsole ? &console_ : nullptr;
}

void FakeHost::flush() {
    line_.flush();
    console_.flush();
}

int64_t FakeHost::next_input_at() const {
    int64_t next = -1;
    auto consider = [&next](int64_t at) {
        if (at >= 0 && (next < 0 || at < next)) next = at;
    };
    if (!line_.input.empty()) consider(line_.input.front().at);
    if (hasConsole && !console_.keys.empty()) consider(console_.keys.front().at);
    // A loss still to come ends a wait; one already seen does not (the real host stops
    // waiting on a lost line too).
    if (line_.dropAt > clock_.ms) consider(line_.dropAt);
    if (hasConsole && consoleGoneAt > clock_.ms) consider(consoleGoneAt);
    return next;
}

void FakeHost::wait_input(int, int timeout_ms) {
    flush();
    ++waits;
    if (timeout_ms < 0) timeout_ms = 0;
    int64_t until = clock_.ms + timeout_ms;
    int64_t next = next_input_at();
    if (next >= 0 && next > clock_.ms && next < until) until = next;
    if (next >= 0 && next <= clock_.ms) until = clock_.ms;  // already there
    waitedMs += until - clock_.ms;
    clock_.ms = until;
    if (waitedMs > kMaxWaitedMs) std::abort();
}

platform::LineChoice stdio_choice() {
    platform::LineChoice c;
    c.kind = platform::LineKind::kStdio;
    c.reason = "the test's line";
    return c;
}

void FakeHost::sleep_ms(int ms) {
    flush();
    ++sleeps;
    if (ms > 0) {
        clock_.ms += ms;
        waitedMs += ms;
    }
    if (waitedMs > kMaxWaitedMs) std::abort();
}

void FakeHost::type_local(const std::string& text, int gap_ms) {
    for (unsigned char ch : text) press_local(ch, gap_ms);
}

void FakeHost::press_local(uint16_t key, int gap_ms) {
    int64_t base = lastScripted_ > clock_.ms ? lastScripted_ : clock_.ms;
    lastScripted_ = base + gap_ms;
    console_.keys.push_back({lastScripted_, key});
}

void FakeHost::type_line(const std::string& text, int gap_ms) {
    for (unsigned char ch : text) {
        int64_t base = lastScripted_ > clock_.ms ? lastScripted_ : clock_.ms;
        lastScripted_ = base + gap_ms;
        line_.input.push_back({lastScripted_, ch});
    }
}

void FakeHost::drop_carrier(int after_ms) {
    line_.dropAt = clock_.ms + after_ms;
}

void reset_terminal_state() {
    terminal::terminal_state().callerInfo = terminal::CallerInfo{};
    terminal::terminal_state().lineCounter = 24;
    std::memset(terminal::terminal_state().statusLine, ' ', 80);
    terminal::terminal_state().statusLine[80] = '\0';
    terminal::terminal_state().statusAttribute = 0;
    terminal::reset_output_sequence();
    terminal::terminal_state().timeWarningPending = 1;
}

ScopedFakeHost::ScopedFakeHost() {
    reset_terminal_state();
    platform::set_host(&host_);
}

ScopedFakeHost::~ScopedFakeHost() {
    platform::set_host(nullptr);
}

}  // namespace fake
