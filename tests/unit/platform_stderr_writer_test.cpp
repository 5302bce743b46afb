// Standard error that nobody reads: a pipe or a socket left full drops the lines at once
// (the descriptor's flags, shared with the BBS, untouched), and the reader who comes back
// is told how many were dropped before the next line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "platform/stderr_writer.h"
#include "support/swapped_stderr.h"

namespace {

using testio::SwappedStderr;

double now_s() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

std::string drain(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    std::string got;
    char buf[65536];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) got.append(buf, size_t(n));
    fcntl(fd, F_SETFL, flags);
    return got;
}

// Pipe and socket pair: [0] the reader's end, [1] standard error's.
struct Channel {
    const char* what;
    bool socket;
};

TEST(StderrWriter, AFullChannelDropsLinesAtOnceAndSaysSoWhenReadAgain) {
    for (const Channel& c : {Channel{"pipe", false}, Channel{"socket", true}}) {
        SCOPED_TRACE(c.what);
        int ends[2];
        ASSERT_EQ(c.socket ? ::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) : ::pipe(ends), 0);
        const int readEnd = ends[c.socket ? 1 : 0];
        const int writeEnd = ends[c.socket ? 0 : 1];
        const size_t before = platform::stderr_lines_dropped();
        {
            SwappedStderr swapped(writeEnd);
            // The descriptor as a BBS hands it: blocking.
            ASSERT_EQ(fcntl(STDERR_FILENO, F_GETFL) & O_NONBLOCK, 0);
            const std::string line =
                "mirabet: error 110: cannot open the player file " + std::string(60, 'x') + "\n";
            size_t written = 0;
            size_t refused = 0;
            const double start = now_s();
            for (int i = 0; i < 20000; ++i) {
                if (platform::write_stderr_without_waiting(line, "mirabet")) {
                    ++written;
                } else {
                    ++refused;
                }
            }
            const double took = now_s() - start;
            EXPECT_LT(took, 5.0);  // never waits on the reader (each attempt returns at once)
            EXPECT_GT(written, 0u);
            EXPECT_GT(refused, 0u);
            EXPECT_EQ(platform::stderr_lines_dropped() - before, refused);
            EXPECT_EQ(fcntl(STDERR_FILENO, F_GETFL) & O_NONBLOCK, 0);

            // Every line that went is whole; then the reader comes back.
            std::string got = drain(readEnd);
            EXPECT_EQ(got.size(), written * line.size());
            ASSERT_TRUE(platform::write_stderr_without_waiting("mirabet: back\n", "mirabet"));
            got = drain(readEnd);
            EXPECT_EQ(got, "mirabet: " + std::to_string(refused) +
                               " lines of this report were dropped: standard error took "
                               "nothing more\nmirabet: back\n");
        }
        ::close(ends[0]);
        ::close(ends[1]);
    }
}

TEST(StderrWriter, LongLinesAreCutAndEveryLineEnds) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    {
        SwappedStderr swapped(ends[1]);
        const std::string longLine(10000, 'y');
        EXPECT_TRUE(platform::write_stderr_without_waiting(longLine + "\nshort", "mirabet"));
        const std::string got = drain(ends[0]);
        EXPECT_EQ(got, std::string(platform::kStderrLineLimit - 4, 'y') + "...\nshort\n");
    }
    ::close(ends[0]);
    ::close(ends[1]);
}

TEST(StderrWriter, AClosedStandardErrorDropsWithoutFailing) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    {
        SwappedStderr swapped(ends[1]);
        const size_t before = platform::stderr_lines_dropped();
        // No reader at all: nothing waits, no SIGPIPE ends the program.
        struct sigaction ign {}, old {};
        ign.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ign, &old);
        EXPECT_FALSE(platform::write_stderr_without_waiting("a\nb\n", "mirabet"));
        sigaction(SIGPIPE, &old, nullptr);
        EXPECT_EQ(platform::stderr_lines_dropped() - before, 2u);
    }
    ::close(ends[1]);
    // Said to the next reader.
    ASSERT_EQ(::pipe(ends), 0);
    {
        SwappedStderr swapped(ends[1]);
        EXPECT_TRUE(platform::write_stderr_without_waiting("c", "mirainit"));
        EXPECT_EQ(drain(ends[0]),
                  "mirainit: 2 lines of this report were dropped: standard error took nothing "
                  "more\nc\n");
    }
    ::close(ends[0]);
    ::close(ends[1]);
}

}  // namespace
