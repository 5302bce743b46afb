#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>

#include <cstdlib>
#include <string>

#include "platform/fd_line.h"
#include "platform/linux_host.h"
#include "platform_support.h"

namespace {

using namespace platform_test;
using platform::FdLine;
using platform::FdLineOptions;

std::string all_bytes() {
    std::string s;
    for (int i = 0; i < 256; ++i) s += char(i);
    return s;
}

std::string read_line(platform::Line& line) {
    std::string s;
    while (line.data_ready()) s += char(line.read_byte());
    return s;
}

// The caller's side of a line made of two pipes.
struct PipeLine {
    Fd callerToProgram[2];
    Fd programToCaller[2];
    std::unique_ptr<FdLine> line;

    PipeLine() {
        int a[2], b[2];
        if (pipe(a) != 0 || pipe(b) != 0) std::abort();
        callerToProgram[0].reset(a[0]);
        callerToProgram[1].reset(a[1]);
        programToCaller[0].reset(b[0]);
        programToCaller[1].reset(b[1]);
        FdLineOptions o;
        o.inFd = a[0];
        o.outFd = b[1];
        line = std::make_unique<FdLine>(o);
    }
};

class EnvVar {
  public:
    EnvVar(const char* name, const std::string& value) : name_(name) {
        setenv(name, value.c_str(), 1);
    }
    ~EnvVar() { unsetenv(name_); }

  private:
    const char* name_;
};

TEST(PipeLine, BytesPassEightBitCleanBothWays) {
    PipeLine p;
    write_str(p.callerToProgram[1].get(), all_bytes());
    EXPECT_TRUE(p.line->carrier());
    EXPECT_EQ(read_line(*p.line), all_bytes());
    EXPECT_EQ(p.line->read_byte(), -1);

    for (char c : all_bytes() + "\r\n\n") p.line->send(uint8_t(c));
    EXPECT_EQ(drain(p.programToCaller[0].get(), 0), "");  // queued until the flush
    p.line->flush();
    EXPECT_EQ(drain(p.programToCaller[0].get()), all_bytes() + "\r\n\n");
}

TEST(PipeLine, ClosingTheCallersEndIsALostCarrierForGood) {
    PipeLine p;
    write_str(p.callerToProgram[1].get(), "k");
    p.callerToProgram[1].reset();
    EXPECT_TRUE(p.line->data_ready());  // what came before the end is still read
    EXPECT_EQ(p.line->read_byte(), 'k');
    EXPECT_FALSE(p.line->carrier());
    EXPECT_FALSE(p.line->carrier());
    EXPECT_EQ(p.line->wait_fd(), -1);
    p.line->send('x');
    p.line->flush();
    EXPECT_EQ(drain(p.programToCaller[0].get()), "");  // sends are dropped
}

TEST(PipeLine, TheCarrierIsLookedAtOncePerFlush) {
    PipeLine p;
    EXPECT_TRUE(p.line->carrier());
    p.callerToProgram[1].reset();
    // Bytes queued between two flushes cost no look at the descriptor each...
    p.line->send('a');
    EXPECT_TRUE(p.line->carrier());
    // ...and the next flush (every wait flushes) makes the next test look again.
    p.line->flush();
    EXPECT_FALSE(p.line->carrier());
}

TEST(PipeLine, BrokenPipeOnWriteIsALostCarrier) {
    PipeLine p;
    p.programToCaller[0].reset();
    p.line->send('x');
    p.line->flush();  // EPIPE, not a SIGPIPE that ends the program
    EXPECT_FALSE(p.line->carrier());
}

TEST(PipeLine, LargeOutputThroughANonBlockingPipe) {
    PipeLine p;
    fcntl(p.programToCaller[1].get(), F_SETFL, O_NONBLOCK);
    const std::string big(300000, 'z');  // far more than the pipe holds
    pid_t reader = fork();
    if (reader == 0) {
        p.programToCaller[1].reset();
        std::string s;
        char buf[4096];
        ssize_t n;
        while ((n = read(p.programToCaller[0].get(), buf, sizeof buf)) > 0) s.append(buf, n);
        _exit(s == std::string(300000, 'z') ? 0 : 1);
    }
    p.programToCaller[0].reset();
    for (char c : big) p.line->send(uint8_t(c));
    p.line->flush();
    EXPECT_TRUE(p.line->carrier());
    p.line.reset();
    p.programToCaller[1].reset();
    int status = 0;
    waitpid(reader, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(SocketLine, InheritedDescriptorBothWaysThenPeerGone) {
    int sv[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
    Fd ours(sv[0]), theirs(sv[1]);
    EnvVar env("MIRABET_COM7", "fd:" + std::to_string(theirs.get()));
    EXPECT_FALSE(platform::line_is_stdio(7));
    std::string error;
    auto line = platform::open_line(7, error);
    ASSERT_TRUE(line) << error;
    write_str(ours.get(), all_bytes());
    EXPECT_TRUE(line->carrier());
    std::string got = read_line(*line);
    EXPECT_EQ(got, all_bytes());
    for (char c : all_bytes()) line->send(uint8_t(c));
    line->flush();
    EXPECT_EQ(drain(ours.get()), all_bytes());
    ours.reset();
    EXPECT_FALSE(line->carrier());
    EXPECT_FALSE(line->data_ready());
}

TEST(OpenLine, BadSettingsAreErrors) {
    const char* bad[] = {"fd:", "fd:x1", "fd:99999", "fd:-1", "ttyS0", "", "/nonexistent/tty"};
    for (const char* v : bad) {
        EnvVar env("MIRABET_COM9", v);
        std::string error;
        EXPECT_EQ(platform::open_line(9, error), nullptr) << v;
        EXPECT_FALSE(error.empty()) << v;
    }
}

TEST(OpenLine, StdioIsTheDefault) {
    unsetenv("MIRABET_COM6");
    EXPECT_TRUE(platform::line_is_stdio(6));
    EnvVar env("MIRABET_COM6", "stdio");
    EXPECT_TRUE(platform::line_is_stdio(6));
}

TEST(DeviceLine, PseudoTerminalIsRawWithCarrierUntilClosed) {
    Pty pty = open_pty();
    ASSERT_TRUE(canonical(pty.slave.get()));
    EnvVar env("MIRABET_COM8", pty.path);
    std::string error;
    auto line = platform::open_line(8, error);
    ASSERT_TRUE(line) << error;
    EXPECT_FALSE(canonical(pty.slave.get()));
    EXPECT_TRUE(line->carrier());  // no modem lines: the carrier counts as present
    write_str(pty.master.get(), "\x01\x7f\xff\r");
    std::string in;
    for (int i = 0; i < 50 && in.size() < 4; ++i) {
        poll(nullptr, 0, 2);
        in += read_line(*line);
    }
    EXPECT_EQ(in, "\x01\x7f\xff\r");  // no CR/LF translation
    for (char c : std::string("a\nb\r\n\xc9")) line->send(uint8_t(c));
    line->flush();
    EXPECT_EQ(drain(pty.master.get()), "a\nb\r\n\xc9");
    line.reset();
    EXPECT_TRUE(canonical(pty.slave.get()));  // mode restored when the line goes away

    auto again = platform::open_line(8, error);
    ASSERT_TRUE(again);
    pty.master.reset();
    EXPECT_FALSE(again->carrier());  // the other end hung up (EIO)
}

TEST(StdioLine, StandardInputAndOutputWithEndOfFile) {
    int r = run_in_child([](const std::function<void()>&) {
        int in[2], out[2];
        CHILD_CHECK(pipe(in) == 0 && pipe(out) == 0);
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        close(in[0]);
        close(out[1]);
        unsetenv("MIRABET_COM1");
        platform::LinuxHost host;
        platform::Line* line = host.line(1);
        CHILD_CHECK(line != nullptr);
        write_str(in[1], "hi\xff");
        CHILD_CHECK(line->carrier());
        CHILD_CHECK(read_line(*line) == "hi\xff");
        for (char c : std::string("ok\n\x80")) line->send(uint8_t(c));
        host.flush();
        CHILD_CHECK(drain(out[0]) == "ok\n\x80");
        close(in[1]);
        CHILD_CHECK(!line->carrier());
        CHILD_CHECK(host.line(1) == line);  // opened once
        return 0;
    });
    EXPECT_EQ(r, 0);
}

TEST(Hangup, SigHupIsALostCarrierAndEndsWaits) {
    int r = run_in_child(
        [](const std::function<void()>& notify) {
            int sv[2];
            CHILD_CHECK(socketpair(AF_UNIX, SOCK_STREAM, 0, sv) == 0);
            setenv("MIRABET_COM2", ("fd:" + std::to_string(sv[1])).c_str(), 1);
            platform::LinuxHost host;
            platform::Line* line = host.line(2);
            CHILD_CHECK(line != nullptr && line->carrier());
            notify();  // the parent sends SIGHUP now
            auto start = std::chrono::steady_clock::now();
            host.sleep_ms(5000);
            CHILD_CHECK(elapsed_ms(start) < 3000);  // the pause ended early
            CHILD_CHECK(!line->carrier());
            line->send('x');
            line->flush();
            CHILD_CHECK(drain(sv[0]) == "");
            // A lost line ends one wait at once, then no longer wakes the waits.
            host.wait_input(2, 2000);
            start = std::chrono::steady_clock::now();
            host.wait_input(2, 150);
            CHILD_CHECK(elapsed_ms(start) >= 100);
            return 0;
        },
        [](pid_t child) { kill(child, SIGHUP); });
    EXPECT_EQ(r, 0);
}

TEST(Hangup, RaisedInTheProgramItself) {
    int r = run_in_child([](const std::function<void()>&) {
        int sv[2];
        CHILD_CHECK(socketpair(AF_UNIX, SOCK_STREAM, 0, sv) == 0);
        setenv("MIRABET_COM3", ("fd:" + std::to_string(sv[1])).c_str(), 1);
        platform::LinuxHost host;
        platform::Line* line = host.line(3);
        CHILD_CHECK(line != nullptr && line->carrier());
        raise(SIGHUP);
        CHILD_CHECK(!line->carrier());
        return 0;
    });
    EXPECT_EQ(r, 0);
}

TEST(WaitInput, WakesForLineInputAndOtherwiseTimesOut) {
    int r = run_in_child([](const std::function<void()>&) {
        int sv[2];
        CHILD_CHECK(socketpair(AF_UNIX, SOCK_STREAM, 0, sv) == 0);
        setenv("MIRABET_COM4", ("fd:" + std::to_string(sv[1])).c_str(), 1);
        platform::LinuxHost host;
        auto start = std::chrono::steady_clock::now();
        host.wait_input(4, 120);
        CHILD_CHECK(elapsed_ms(start) >= 100);
        write_str(sv[0], "ab");
        start = std::chrono::steady_clock::now();
        host.wait_input(4, 5000);
        CHILD_CHECK(elapsed_ms(start) < 1000);
        platform::Line* line = host.line(4);
        CHILD_CHECK(line->read_byte() == 'a');
        // The second byte is already read in: the wait does not block.
        start = std::chrono::steady_clock::now();
        host.wait_input(4, 5000);
        CHILD_CHECK(elapsed_ms(start) < 1000);
        CHILD_CHECK(line->read_byte() == 'b');
        // Output waits for the flush that every wait starts with.
        line->send('!');
        CHILD_CHECK(drain(sv[0], 0) == "");
        host.wait_input(4, 0);
        CHILD_CHECK(drain(sv[0]) == "!");
        return 0;
    });
    EXPECT_EQ(r, 0);
}

TEST(WaitInput, ClosedLineEndsOneWaitThenIsNotPolled) {
    int r = run_in_child([](const std::function<void()>&) {
        int sv[2];
        CHILD_CHECK(socketpair(AF_UNIX, SOCK_STREAM, 0, sv) == 0);
        setenv("MIRABET_COM4", ("fd:" + std::to_string(sv[1])).c_str(), 1);
        platform::LinuxHost host;
        CHILD_CHECK(host.line(4)->carrier());
        close(sv[0]);
        auto start = std::chrono::steady_clock::now();
        host.wait_input(4, 5000);
        CHILD_CHECK(elapsed_ms(start) < 1000);
        CHILD_CHECK(!host.line(4)->carrier());
        start = std::chrono::steady_clock::now();
        host.wait_input(4, 150);
        host.wait_input(4, 150);
        CHILD_CHECK(elapsed_ms(start) >= 250);
        return 0;
    });
    EXPECT_EQ(r, 0);
}

TEST(LinuxHost, UnopenableLineIsNullWithTheReason) {
    EnvVar env("MIRABET_COM5", "fd:nonsense");
    platform::LinuxHost host;
    EXPECT_EQ(host.line(5), nullptr);
    EXPECT_EQ(host.line(5), nullptr);
    EXPECT_NE(host.line_error(5), "");
    EXPECT_EQ(host.line(0), nullptr);
}

TEST(SystemClock, LocalTimeWithHundredthsAndASeed) {
    platform::SystemClock clock;
    platform::LocalTime t = clock.now();
    time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    EXPECT_EQ(t.year, local.tm_year + 1900);
    EXPECT_EQ(t.month, local.tm_mon + 1);
    EXPECT_GE(t.hundredths, 0);
    EXPECT_LE(t.hundredths, 99);
    EXPECT_LE(t.second, 59);
    // The seed comes from a fast clock: two readings a moment apart differ.
    uint16_t a = clock.timer_seed();
    poll(nullptr, 0, 2);
    EXPECT_NE(a, clock.timer_seed());
}

}  // namespace
