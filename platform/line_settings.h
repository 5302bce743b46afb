// How the caller's line is spoken: raw telnet or an already decoded stream, CP437 or
// UTF-8. Chosen by MIRABET_TELNET (on, off, auto) and MIRABET_CHARSET (cp437, utf-8), with
// what the BBS's drop file says filling in for the unset or automatic values.
#pragma once

#include <string>

namespace platform {

// What the drop file told of the BBS and the caller, for the automatic choices.
struct LineHints {
    std::string bbsSoftware;  // the BBS package's name as the drop file gives it
    std::string charset;      // "cp437" or "utf-8" when the drop file names one
};

// Installs the hints for the lines opened from now on.
void set_line_hints(const LineHints& hints);

struct LineSettings {
    bool telnet = false;
    bool utf8 = false;
    std::string telnetReason;   // why telnet is on or off, in words
    std::string charsetReason;  // why the character set is what it is
};

// The settings for a line on descriptor `fd` (-1 for a device, which is never telnet).
// False, with the reason in `error`, when a variable holds a value it does not take.
bool choose_line_settings(int fd, LineSettings& out, std::string& error);

// The automatic choice: a raw telnet stream is a TCP socket from a BBS package that hands
// its own connection over (Mystic, WWIV), or, from any other, a TCP socket whose peer is not
// this machine (a loopback socket is a BBS's decoded pass-through, as Synchronet's).
// Pipes, terminals and local sockets (socket pairs) are decoded streams.
bool auto_telnet(int fd, const std::string& bbsSoftware, std::string& reason);

}  // namespace platform
