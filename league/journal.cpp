/*
 * Appends each event, stamped with local time, to one log file and can echo it, without the stamp,
 * to standard output. The file is opened anew for each note, so no descriptor is held between
 * calls, and a log that cannot be opened or written does not stop the echo.
 */
#include "league/journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "league/settings.h"

namespace league {

Journal::Journal(const std::string& casino, bool echo)
    : path_(league_path(casino, "league.log")), echo_(echo) {}

void Journal::note(const std::string& line) {
    std::string entry = local_time_text(std::time(nullptr)) + " " + line + "\n";
    // One write of the whole line in append mode: lines of two runs never mix.
    int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd >= 0) {
        ssize_t n = ::write(fd, entry.data(), entry.size());
        (void)n;
        ::close(fd);
    }
    if (echo_) {
        std::fputs(line.c_str(), stdout);
        std::fputc('\n', stdout);
    }
}

std::string printable(const std::string& text, size_t most) {
    std::string out;
    for (char c : text) {
        // Tested before each byte is added: with `most` 4, "abcd" stays whole and "abcde" gives
        // "abcd...".
        if (out.size() >= most) {
            out += "...";
            break;
        }
        out += (c >= 32 && c < 127) ? c : '?';
    }
    return out;
}

std::string local_time_text(long long t) {
    std::time_t when = std::time_t(t);
    std::tm tm = {};
    localtime_r(&when, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &tm);
    return buffer;
}

}  // namespace league
