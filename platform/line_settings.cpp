#include "platform/line_settings.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

LineHints hints;

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool contains(const std::string& text, const char* word) {
    return lower(text).find(word) != std::string::npos;
}

// BBS packages that hand the door the caller's own telnet connection, and those that
// hand it a stream they decode themselves.
const char* const kRawTelnetPackages[] = {"mystic", "wwiv"};
const char* const kDecodingPackages[] = {"synchronet", "vision-3", "vision3", "vision/3"};

bool loopback(const sockaddr_storage& peer) {
    if (peer.ss_family == AF_INET) {
        const auto& a = reinterpret_cast<const sockaddr_in&>(peer);
        return (ntohl(a.sin_addr.s_addr) >> 24) == 127;
    }
    const auto& a6 = reinterpret_cast<const sockaddr_in6&>(peer);
    if (IN6_IS_ADDR_LOOPBACK(&a6.sin6_addr)) return true;
    return IN6_IS_ADDR_V4MAPPED(&a6.sin6_addr) && a6.sin6_addr.s6_addr[12] == 127;
}

}  // namespace

void set_line_hints(const LineHints& h) {
    hints = h;
}

bool auto_telnet(int fd, const std::string& bbsSoftware, std::string& reason) {
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) {
        reason = "the line is not a socket";
        return false;
    }
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    int type = 0;
    socklen_t typeLength = sizeof type;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 ||
        (peer.ss_family != AF_INET && peer.ss_family != AF_INET6) ||
        getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &typeLength) != 0 || type != SOCK_STREAM) {
        reason = "the line is a local socket";
        return false;
    }
    for (const char* name : kRawTelnetPackages) {
        if (contains(bbsSoftware, name)) {
            reason = bbsSoftware + " hands over its telnet connection";
            return true;
        }
    }
    for (const char* name : kDecodingPackages) {
        if (contains(bbsSoftware, name)) {
            reason = bbsSoftware + " decodes telnet itself";
            return false;
        }
    }
    if (loopback(peer)) {
        reason = "the socket comes from this machine (a BBS's pass-through)";
        return false;
    }
    reason = "the socket comes from another machine";
    return true;
}

bool choose_line_settings(int fd, LineSettings& out, std::string& error) {
    const char* telnet = std::getenv("MIRABET_TELNET");
    const std::string t = telnet ? lower(telnet) : "auto";
    if (t == "on") {
        out.telnet = true;
        out.telnetReason = "MIRABET_TELNET=on";
    } else if (t == "off") {
        out.telnet = false;
        out.telnetReason = "MIRABET_TELNET=off";
    } else if (t == "auto" || t.empty()) {
        out.telnet = auto_telnet(fd, hints.bbsSoftware, out.telnetReason);
    } else {
        error = std::string("MIRABET_TELNET=") + telnet + ": not \"on\", \"off\" or \"auto\"";
        return false;
    }
    const char* charset = std::getenv("MIRABET_CHARSET");
    std::string c = charset ? lower(charset) : "";
    if (c.empty() && !hints.charset.empty()) {
        c = lower(hints.charset);
        out.charsetReason = "the drop file names " + hints.charset;
    } else if (!c.empty()) {
        out.charsetReason = std::string("MIRABET_CHARSET=") + charset;
    } else {
        c = "cp437";
        out.charsetReason = "the default";
    }
    if (c == "utf-8" || c == "utf8") {
        out.utf8 = true;
    } else if (c == "cp437") {
        out.utf8 = false;
    } else {
        error = std::string("MIRABET_CHARSET=") + (charset ? charset : c.c_str()) +
                ": not \"cp437\" or \"utf-8\"";
        return false;
    }
    return true;
}

}  // namespace platform
