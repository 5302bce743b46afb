/*
 * Holds an exclusive flock on a file for as long as the object lives. The constructor first tries
 * without waiting, so that it can name the holder on standard error, and only then blocks. The
 * process number is written once the lock is taken and wiped before it is let go.
 */
#include "league/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "league/league_user.h"

namespace league {

namespace {

// "process 1234 of user bbs", from the number the holder wrote; empty when unknown.
std::string holder_text(int fd) {
    char text[32] = {};
    ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return "";
    std::string digits(text, size_t(n));
    while (!digits.empty() && (digits.back() == '\n' || digits.back() == ' ')) digits.pop_back();
    // The text becomes part of a /proc path, so nothing but one to ten digits is accepted.
    if (digits.empty() || digits.size() > 10 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return "";
    std::string who = "process " + digits;
    struct stat st;
    if (::stat(("/proc/" + digits).c_str(), &st) == 0) who += " of user " + user_name(st.st_uid);
    return who;
}

}  // namespace

RunLock::RunLock(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        std::string who = holder_text(fd_);
        std::fflush(stdout);
        std::fprintf(stderr, "miraleague: another run holds %s%s; waiting for it to end\n",
                     path.c_str(), who.empty() ? "" : (" (" + who + ")").c_str());
        std::fflush(stderr);
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    std::string me = std::to_string(::getpid()) + "\n";
    // Emptied first, or a shorter number would leave the end of a longer one behind it.
    if (::ftruncate(fd_, 0) == 0) {
        ssize_t n = ::pwrite(fd_, me.data(), me.size(), 0);
        (void)n;
    }
}

RunLock::~RunLock() {
    if (fd_ >= 0) {
        // Must come before close, which lets the lock go: later it could wipe the next holder's
        // number.
        if (::ftruncate(fd_, 0) != 0) {
        }
        ::close(fd_);
    }
}

}  // namespace league
