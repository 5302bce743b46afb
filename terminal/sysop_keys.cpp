// The sysop's function keys on the local console while a remote caller plays, and the
// typed conversation (chat) the sysop can break in with.
#include "terminal/sysop_keys.h"

#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/console.h"
#include "terminal/caller_info.h"
#include "terminal/key_source.h"
#include "terminal/output.h"
#include "terminal/serial.h"
#include "terminal/terminal_state.h"
#include "terminal/time_routines.h"

namespace terminal {

namespace {

constexpr int32_t kSecondsPerDay = 86400;

// A time of CallerInfo moved by `seconds`, held within 32 bits: a drop file may give a
// caller all the time there is, and a minute more must not turn it into none.
int32_t moved(int32_t time, int64_t seconds) {
    int64_t v = int64_t(time) + seconds;
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

// Whole minutes between two times (the remainder dropped).
long minutes_between(int32_t from, int32_t to) {
    return long((int64_t(to) - from) / 60);
}

// A switch of CallerInfo with its two confirmations (local screen only).
struct FlagKey {
    uint8_t scan;
    char CallerInfo::*flag;
    const char* disabled;
    const char* enabled;
};

constexpr FlagKey kFlagKeys[] = {
    {platform::kScanF4, &CallerInfo::sysopAnnoy, "\r\nSysOp annoy disabled...\r\n",
     "\r\nSysOp annoy enabled...\r\n"},
    {platform::kScanF6, &CallerInfo::sysopAvailable, "\r\nSysOp avail disabled...\r\n",
     "\r\nSysOp avail enabled...\r\n"},
};

const char* const kChatGreeting = "\r\nHi this is your SysOp. Sorry to break in and chat...\r\n";
const char* const kChatFarewell = "\r\nReturning to program...\r\n\r\n";

void toggle_flag(const FlagKey& key) {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    char& flag = callerInfo.*key.flag;
    if (flag == '1') {
        local_string(key.disabled);
        flag = '0';
    } else {
        local_string(key.enabled);
        flag = '1';
    }
}

// F9: the local copy of the caller's output on or off. Turning it off writes the message
// first and blanks it at once; turning it on opens the gate first so the message shows.
void toggle_snoop() {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    if (callerInfo.sysopSnoop == '1') {
        local_string("\r\nSysOp snoop disabled...\r\n");
        clear_local_screen();
        hide_local_cursor();
        callerInfo.sysopSnoop = '0';
    } else {
        callerInfo.sysopSnoop = '1';
        local_string("\r\nSysOp snoop enabled...\r\n");
        draw_status_line();
        show_local_cursor();
    }
}

void give_minute() {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    callerInfo.timeToLeave = moved(callerInfo.timeToLeave, 60);
    int32_t now = seconds_now();
    if (now < callerInfo.timeLoggedOn) now += kSecondsPerDay;
    char text[80];
    std::snprintf(text, sizeof text, "\rUser time = %ld [%ld].\r\n",
                  minutes_between(now, callerInfo.timeToLeave),
                  minutes_between(callerInfo.timeLoggedOn, callerInfo.timeToLeave));
    local_string(text);
}

void take_minute() {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    callerInfo.timeToLeave = moved(callerInfo.timeToLeave, -60);
    char text[80];
    std::snprintf(text, sizeof text, "\rUser time = %ld...\r\n",
                  minutes_between(callerInfo.timeLoggedOn, callerInfo.timeToLeave));
    local_string(text);
}

void break_in() {
    if (terminal_state().chatActive != 0) return;
    put_string(kChatGreeting);
    sysop_chat();
}

// chatActive is 1 exactly while a chat runs, however the chat was started.
class ChatFlag {
  public:
    ChatFlag() : saved_(terminal_state().chatActive) { terminal_state().chatActive = 1; }
    ~ChatFlag() { terminal_state().chatActive = saved_; }
    ChatFlag(const ChatFlag&) = delete;
    ChatFlag& operator=(const ChatFlag&) = delete;

  private:
    int16_t saved_;
};

enum class Side { kNone, kSysop, kCaller };

// The line being typed in the chat, by whichever side. It holds at most kWrapAt
// characters: the line is wrapped or broken as soon as it reaches that length.
class ChatLine {
  public:
    static constexpr int kCapacity = 80;
    static constexpr int kWrapAt = 79;

    void clear() { length_ = 0; }

    // Echoes one key to both screens and keeps the line up to date.
    void type(int ch, bool byCaller) {
        if (byCaller) {
            echo_caller_key(ch);
        } else {
            put_char(ch);
        }
        if (ch == '\r') {
            put_char('\n');
            clear();
            return;
        }
        if (ch == '\b') {
            if (length_ > 0) --length_;
            return;
        }
        if (ch < 32) return;
        text_[length_++] = char(ch);
        if (length_ == kWrapAt) wrap();
    }

  private:
    // The line is full: the unfinished word moves to the next line on both screens. A
    // line without a blank to break at goes on at the start of the next line as it is.
    void wrap() {
        int blank = -1;
        for (int i = kWrapAt - 1; i >= 1; --i) {
            if (text_[i] == ' ') {
                blank = i;
                break;
            }
        }
        if (blank < 0) {
            put_string("\r\n");
            clear();
            return;
        }
        put_backspaces(kWrapAt - blank);
        put_string("\r\n");
        int word = kWrapAt - blank - 1;
        std::memmove(text_, text_ + blank + 1, size_t(word));
        length_ = word;
        for (int i = 0; i < word; ++i) put_char(text_[i]);
    }

    char text_[kCapacity] = {};
    int length_ = 0;
};

}  // namespace

int16_t handle_sysop_key(uint16_t key) {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    uint8_t ch = platform::key_char(key);
    // Only extended keys (character code 0) are the sysop's: the keypad digits share the
    // arrows' scan codes and stay input for the caller's menus.
    if (callerInfo.comPort == 0 || ch != 0) return int16_t(ch & 0x7F);
    uint8_t scan = platform::key_scan(key);
    for (const FlagKey& flagKey : kFlagKeys) {
        if (flagKey.scan == scan) {
            toggle_flag(flagKey);
            return 0;
        }
    }
    switch (scan) {
        case platform::kScanF9:
            toggle_snoop();
            break;
        case platform::kScanAltF1:
            local_string("\rUser aborted...\r\n");
            callerInfo.timeToLeave = seconds_now();
            break;
        case platform::kScanRight:
            give_minute();
            break;
        case platform::kScanLeft:
            take_minute();
            break;
        case platform::kScanF10:
            break_in();
            break;
        default:
            break;
    }
    return 0;
}

int16_t read_local_key() {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    uint16_t key = 0;
    if (!read_raw_local_key(key)) return 0;
    if (callerInfo.comPort == 0) return int16_t(platform::key_char(key) & 0x7F);
    return handle_sysop_key(key);
}

int16_t sysop_chat() {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    if (callerInfo.comPort == 0) return 0;
    ChatFlag running;
    const bool ansi = callerInfo.graphicsLevel == 2;
    const char* const sysopColour = ansi ? "\033[1m" : "";
    const char* const callerColour = ansi ? "\033[0m" : "";
    Side lastSide = Side::kNone;
    const int32_t chatStart = seconds_now();
    ChatLine line;
    for (;;) {
        // The chat ends as with Escape when either side is gone: a lost caller has nobody
        // to talk to, a lost console nobody to type the Escape.
        if (carrier_lost() == 1 || local_console_gone()) break;
        int16_t source = poll_key_source();
        if (source == 0) {
            wait_for_key_source();
            continue;
        }
        Side side = source == 1 ? Side::kSysop : Side::kCaller;
        int ch = side == Side::kSysop ? read_local_key() : serial_read_char();
        if (side == Side::kSysop && ch == 27) break;
        if (ch == 0) continue;
        if (side != lastSide) {
            put_string(side == Side::kSysop ? sysopColour : callerColour);
            lastSide = side;
        }
        line.type(ch, side == Side::kCaller);
    }
    put_string(kChatFarewell);
    int32_t now = seconds_now();
    if (now < chatStart) now += kSecondsPerDay;
    int32_t elapsed = now - chatStart;
    callerInfo.timeLoggedOn = moved(callerInfo.timeLoggedOn, elapsed);
    callerInfo.timeToLeave = moved(callerInfo.timeToLeave, elapsed);
    return 0;
}

}  // namespace terminal
