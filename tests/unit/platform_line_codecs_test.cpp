// The caller's line spoken as raw telnet or in UTF-8, the choice of both, and a caller who
// stops reading.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/fd_line.h"
#include "platform/line_settings.h"
#include "platform_support.h"

namespace {

using namespace platform_test;
using platform::FdLine;
using platform::FdLineOptions;

const std::string kIac = "\xFF";

// A line on one end of a socket pair; the test is the caller at the other end.
struct SocketPairLine {
    Fd ours;
    Fd theirs;
    std::unique_ptr<FdLine> line;

    explicit SocketPairLine(FdLineOptions o) {
        int sv[2];
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, sv) != 0) std::abort();
        ours.reset(sv[0]);
        theirs.reset(sv[1]);
        o.inFd = o.outFd = sv[1];
        line = std::make_unique<FdLine>(o);
    }
    std::string typed(const std::string& bytes) {
        write_str(ours.get(), bytes);
        std::string s;
        while (line->data_ready()) s += char(line->read_byte());
        return s;
    }
    std::string sent(const std::string& bytes) {
        for (char c : bytes) line->send(uint8_t(c));
        line->flush();
        return drain(ours.get());
    }
};

FdLineOptions with(bool telnet, bool utf8) {
    FdLineOptions o;
    o.telnet = telnet;
    o.utf8 = utf8;
    return o;
}

TEST(TelnetLine, NegotiatesAtTheStartAndKeepsCommandsOutOfTheKeys) {
    SocketPairLine p(with(true, false));
    EXPECT_EQ(p.sent(""), kIac + "\xFB\x01" + kIac + "\xFB\x03");
    // The client's own negotiation, keep-alives and a 255 typed as IAC IAC.
    EXPECT_EQ(
        p.typed(kIac + "\xFD\x01" + kIac + "\xFB\x18" + "1" + kIac + "\xF1" + kIac + kIac + "\r\n"),
        "1\xFF\r");
    EXPECT_EQ(p.sent(""), kIac + "\xFE\x18");  // terminal type refused
    EXPECT_EQ(p.sent("a\xFF\r\n"), "a" + kIac + kIac + "\r\n");
    EXPECT_FALSE(p.line->eight_bit_input());
    // Only commands: no key, and the line is still there.
    EXPECT_EQ(p.typed(kIac + "\xF1"), "");
    EXPECT_TRUE(p.line->carrier());
}

TEST(TelnetLine, LostInTheMiddleOfACommand) {
    SocketPairLine p(with(true, false));
    EXPECT_EQ(p.typed("x" + kIac), "x");
    p.ours.reset();
    EXPECT_FALSE(p.line->carrier());
    EXPECT_FALSE(p.line->data_ready());
}

TEST(Utf8Line, GlyphsOutAndCp437In) {
    SocketPairLine p(with(false, true));
    EXPECT_EQ(p.sent("\xC9\xCD\xBB\x03\x06 Jos\x82\x1B[0m\r\n"),
              "\u2554\u2550\u2557\u2665\u2660 Jos\u00e9\x1b[0m\r\n");
    EXPECT_TRUE(p.line->eight_bit_input());
    EXPECT_EQ(p.typed("Jos\xC3"), "Jos");
    EXPECT_EQ(p.typed("\xA9\xE2\x82\xAC!"), "\x82!");  // the euro sign has no CP437 form
}

TEST(Utf8Line, OverTelnet) {
    SocketPairLine p(with(true, true));
    p.sent("");
    EXPECT_EQ(p.sent("\xFF\xB2"), "\u00a0\u2593");
    EXPECT_EQ(p.typed("\xC3" + kIac + "\xF1" + "\xA9"), "\x82");
}

TEST(StalledLine, ACallerWhoStopsReadingIsGoneAfterTheLimit) {
    FdLineOptions o;
    o.stallMs = 300;
    SocketPairLine p(o);
    int small = 4096;
    setsockopt(p.theirs.get(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 2000000; ++i) p.line->send('z');
    p.line->flush();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(p.line->carrier());
    EXPECT_GE(took, std::chrono::milliseconds(300));
    EXPECT_LT(took, std::chrono::seconds(10));
    // Nothing more is tried: the next flush returns at once.
    p.line->send('y');
    p.line->flush();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(StalledLine, AReaderWhoKeepsReadingIsNoStall) {
    // The limit is on the time without progress, not on the whole write: this one takes
    // several times the limit.
    FdLineOptions o;
    o.stallMs = 500;
    SocketPairLine p(o);
    // A socket pair frees what it holds by whole pieces of a write: small pieces, as a
    // caller's line carries them, so that each read is seen within the limit's stretches.
    int small = 16384;
    setsockopt(p.theirs.get(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    pid_t reader = fork();
    if (reader == 0) {
        char buf[16384];
        for (;;) {
            usleep(20000);
            if (read(p.ours.get(), buf, sizeof buf) <= 0) _exit(0);
        }
    }
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 1000000; ++i) p.line->send('z');
    p.line->flush();
    EXPECT_TRUE(p.line->carrier());
    EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    kill(reader, SIGKILL);
    waitpid(reader, nullptr, 0);
}

class EnvVar {
  public:
    EnvVar(const char* name, const char* value) : name_(name) {
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvVar() { unsetenv(name_); }

  private:
    const char* name_;
};

// A connected TCP socket on the loopback address (the door's end).
Fd loopback_socket(Fd& peer) {
    Fd listener(socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (bind(listener.get(), reinterpret_cast<sockaddr*>(&a), n) != 0 ||
        listen(listener.get(), 1) != 0 ||
        getsockname(listener.get(), reinterpret_cast<sockaddr*>(&a), &n) != 0) {
        std::abort();
    }
    peer.reset(socket(AF_INET, SOCK_STREAM, 0));
    if (connect(peer.get(), reinterpret_cast<sockaddr*>(&a), n) != 0) std::abort();
    return Fd(accept(listener.get(), nullptr, nullptr));
}

TEST(LineSettings, ChoicesFromTheEnvironmentAndTheKindOfLine) {
    int sv[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
    Fd a(sv[0]), b(sv[1]);
    Fd peer;
    Fd tcp = loopback_socket(peer);
    Pty pty = open_pty();
    struct {
        const char* telnet;
        const char* charset;
        const char* bbs;
        int fd;
        bool ok, isTelnet, isUtf8;
    } const cases[] = {
        {nullptr, nullptr, "", a.get(), true, false, false},
        {nullptr, nullptr, "", tcp.get(), true, false, false},  // a loopback pass-through
        {"auto", "utf-8", "Mystic BBS v1.12 A48", tcp.get(), true, true, true},
        {nullptr, "UTF8", "WWIV 5.7", tcp.get(), true, true, true},
        {nullptr, nullptr, "Synchronet BBS for Linux Version 3.19", tcp.get(), true, false, false},
        {nullptr, nullptr, "Mystic BBS", a.get(), true, false, false},  // a socket pair
        {nullptr, nullptr, "Mystic BBS", pty.slave.get(), true, false, false},
        {"on", "cp437", "", pty.slave.get(), true, true, false},
        {"OFF", nullptr, "Mystic BBS", tcp.get(), true, false, false},
        {"yes", nullptr, "", a.get(), false, false, false},
        {nullptr, "latin1", "", a.get(), false, false, false},
    };
    for (const auto& c : cases) {
        EnvVar t("MIRABET_TELNET", c.telnet);
        EnvVar cs("MIRABET_CHARSET", c.charset);
        platform::set_line_hints({c.bbs, ""});
        platform::LineSettings s;
        std::string error;
        EXPECT_EQ(platform::choose_line_settings(c.fd, s, error), c.ok) << c.bbs << error;
        EXPECT_EQ(error.empty(), c.ok) << error;
        if (!c.ok) continue;
        EXPECT_EQ(s.telnet, c.isTelnet) << c.bbs << " " << s.telnetReason;
        EXPECT_EQ(s.utf8, c.isUtf8) << c.bbs;
        EXPECT_FALSE(s.telnetReason.empty());
    }
    platform::set_line_hints({});
}

TEST(LineSettings, TheDropFilesCharsetIsTheDefault) {
    EnvVar t("MIRABET_TELNET", nullptr);
    EnvVar cs("MIRABET_CHARSET", nullptr);
    platform::set_line_hints({"", "utf-8"});
    platform::LineSettings s;
    std::string error;
    ASSERT_TRUE(platform::choose_line_settings(-1, s, error));
    EXPECT_TRUE(s.utf8);
    EnvVar forced("MIRABET_CHARSET", "cp437");
    ASSERT_TRUE(platform::choose_line_settings(-1, s, error));
    EXPECT_FALSE(s.utf8);
    platform::set_line_hints({});
}

}  // namespace
