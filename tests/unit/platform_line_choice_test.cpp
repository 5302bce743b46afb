// The choice of the caller's line from what the BBS handed over: the sysop's setting, a
// terminal on standard input, a socket from DOOR32.SYS or DOOR_SOCKET_FD, standard input
// and output, or none. Each case runs in a child whose standard input the case sets.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>
#include <string>

#include "platform/fd_line.h"
#include "platform/line_choice.h"
#include "platform_support.h"

namespace {

using namespace platform_test;
using platform::LineKind;

enum class Stdin { kDevNull, kTerminal, kPipe, kSocket, kClosed };

// What DOOR32.SYS line 2 (or DOOR_SOCKET_FD) names.
enum class Handle {
    kNone,       // -1
    kZero,       // 0, standard input
    kClosed,     // a number no descriptor has
    kPipe,       // an open pipe
    kListening,  // a listening TCP socket
    kDatagram,   // a UDP socket
    kUnix,       // one end of a socketpair
    kTcp,        // a connected loopback TCP socket
    kTerminal,   // a terminal
};

struct Case {
    const char* name;
    Stdin in;
    Handle line2;
    Handle doorSocketFd;  // kNone: DOOR_SOCKET_FD unset
    const char* bbsName;
    const char* setting;  // MIRABET_COM1, null when unset
    LineKind kind;
    Handle chosen;  // the descriptor a kSocket choice names
};

// A TCP socket bound to a free loopback port, listening when asked; its address in `at`.
Fd loopback_socket(bool listening, sockaddr_in& at) {
    Fd fd(socket(AF_INET, SOCK_STREAM, 0));
    at = sockaddr_in{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof at;
    if (bind(fd.get(), reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
        (listening && listen(fd.get(), 1) != 0) ||
        getsockname(fd.get(), reinterpret_cast<sockaddr*>(&at), &len) != 0)
        std::abort();
    return fd;
}

// A connected loopback TCP pair: the accepted end is returned, the other kept in `peer`.
int tcp_pair(Fd& peer, Fd& listener) {
    sockaddr_in a{};
    listener = loopback_socket(true, a);
    peer.reset(socket(AF_INET, SOCK_STREAM, 0));
    if (connect(peer.get(), reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) std::abort();
    return accept(listener.get(), nullptr, nullptr);
}

// Makes the descriptor a handle names; keeps what it opened in `keep`.
long long make_handle(Handle h, std::vector<Fd>& keep) {
    int sv[2];
    switch (h) {
        case Handle::kNone:
            return -1;
        case Handle::kZero:
            return 0;
        case Handle::kClosed: {
            int fd = open("/dev/null", O_RDONLY);
            close(fd);
            return 900;
        }
        case Handle::kPipe:
            if (pipe(sv) != 0) std::abort();
            keep.emplace_back(sv[0]);
            keep.emplace_back(sv[1]);
            return sv[0];
        case Handle::kListening: {
            sockaddr_in a{};
            keep.push_back(loopback_socket(true, a));
            return keep.back().get();
        }
        case Handle::kDatagram: {
            const int fd = socket(AF_INET, SOCK_DGRAM, 0);
            keep.emplace_back(fd);
            return fd;
        }
        case Handle::kUnix:
            if (socketpair(AF_UNIX, SOCK_STREAM, 0, sv) != 0) std::abort();
            keep.emplace_back(sv[0]);
            keep.emplace_back(sv[1]);
            return sv[1];
        case Handle::kTcp: {
            Fd peer, listener;
            const int fd = tcp_pair(peer, listener);
            keep.push_back(std::move(peer));
            keep.push_back(std::move(listener));
            keep.emplace_back(fd);
            return fd;
        }
        case Handle::kTerminal: {
            Pty p = open_pty();
            const int fd = p.slave.get();
            keep.push_back(std::move(p.master));
            keep.push_back(std::move(p.slave));
            return fd;
        }
    }
    return -1;
}

void set_stdin(Stdin in, std::vector<Fd>& keep) {
    int sv[2];
    switch (in) {
        case Stdin::kDevNull:
            return;  // run_in_child's
        case Stdin::kTerminal: {
            Pty p = open_pty();
            dup2(p.slave.get(), STDIN_FILENO);
            keep.push_back(std::move(p.master));
            keep.push_back(std::move(p.slave));
            return;
        }
        case Stdin::kPipe:
            if (pipe(sv) != 0) std::abort();
            dup2(sv[0], STDIN_FILENO);
            keep.emplace_back(sv[1]);
            close(sv[0]);
            return;
        case Stdin::kSocket:
            if (socketpair(AF_UNIX, SOCK_STREAM, 0, sv) != 0) std::abort();
            dup2(sv[1], STDIN_FILENO);
            keep.emplace_back(sv[0]);
            close(sv[1]);
            return;
        case Stdin::kClosed:
            close(STDIN_FILENO);
            return;
    }
}

const char* kSync = "Synchronet BBS for Linux Version 3.20";
constexpr LineKind kStdio = LineKind::kStdio;
constexpr LineKind kSocket = LineKind::kSocket;
constexpr LineKind kNoLine = LineKind::kNone;

const Case kCases[] = {
    // Synchronet: a stdio door on a terminal (0 / -1); a socket door with /dev/null on
    // standard input, and in a BBS started from the sysop's own terminal.
    {"SyncStdio", Stdin::kTerminal, Handle::kNone, Handle::kNone, kSync, nullptr, kStdio,
     Handle::kNone},
    {"SyncSocket", Stdin::kDevNull, Handle::kTcp, Handle::kNone, kSync, nullptr, kSocket,
     Handle::kTcp},
    {"SyncSocketSysopTty", Stdin::kTerminal, Handle::kTcp, Handle::kNone, kSync, nullptr, kSocket,
     Handle::kTcp},
    // Mystic: a terminal on standard input and the raw socket in line 2: the terminal.
    {"Mystic", Stdin::kTerminal, Handle::kTcp, Handle::kNone, "Mystic BBS 1.12", nullptr, kStdio,
     Handle::kNone},
    // WWIV 5: 0 with the socket in line 2.
    {"Wwiv", Stdin::kDevNull, Handle::kTcp, Handle::kNone, "WWIV 5.7", nullptr, kSocket,
     Handle::kTcp},
    // ViSiON-3: 0 / 0 and the socketpair announced by DOOR_SOCKET_FD.
    {"Vision3", Stdin::kDevNull, Handle::kZero, Handle::kUnix, "ViSiON/3", nullptr, kSocket,
     Handle::kUnix},
    // Handles that are no socket never become the line.
    {"HandleMinusOne", Stdin::kPipe, Handle::kNone, Handle::kNone, "", nullptr, kStdio,
     Handle::kNone},
    {"HandleZeroIsStdio", Stdin::kSocket, Handle::kZero, Handle::kNone, "", nullptr, kStdio,
     Handle::kNone},
    {"ClosedHandleFallsBack", Stdin::kPipe, Handle::kClosed, Handle::kNone, "", nullptr, kStdio,
     Handle::kNone},
    {"ClosedHandleNoStdio", Stdin::kDevNull, Handle::kClosed, Handle::kNone, "", nullptr, kNoLine,
     Handle::kNone},
    {"PipeHandle", Stdin::kDevNull, Handle::kPipe, Handle::kNone, "", nullptr, kNoLine,
     Handle::kNone},
    {"ListeningSocket", Stdin::kDevNull, Handle::kListening, Handle::kNone, "", nullptr, kNoLine,
     Handle::kNone},
    {"DatagramSocket", Stdin::kDevNull, Handle::kDatagram, Handle::kNone, "", nullptr, kNoLine,
     Handle::kNone},
    {"TerminalHandle", Stdin::kDevNull, Handle::kTerminal, Handle::kNone, "", nullptr, kNoLine,
     Handle::kNone},
    {"ClosedDoorSocketFd", Stdin::kDevNull, Handle::kNone, Handle::kClosed, "", nullptr, kNoLine,
     Handle::kNone},
    {"StdinClosed", Stdin::kClosed, Handle::kNone, Handle::kNone, "", nullptr, kNoLine,
     Handle::kNone},
    // Line 2 before DOOR_SOCKET_FD.
    {"Line2First", Stdin::kDevNull, Handle::kTcp, Handle::kUnix, "", nullptr, kSocket,
     Handle::kTcp},
    // The sysop's setting wins over all of it.
    {"SettingStdio", Stdin::kDevNull, Handle::kTcp, Handle::kNone, kSync, "stdio", kStdio,
     Handle::kNone},
    {"SettingClosedFd", Stdin::kTerminal, Handle::kNone, Handle::kNone, "", "fd:900", kNoLine,
     Handle::kNone},
    {"SettingTcp", Stdin::kTerminal, Handle::kNone, Handle::kNone, "", "tcp:127.0.0.1:2323",
     LineKind::kTcp, Handle::kNone},
    {"SettingBadTcp", Stdin::kTerminal, Handle::kNone, Handle::kNone, "", "tcp:127.0.0.1:", kNoLine,
     Handle::kNone},
    {"SettingDevice", Stdin::kTerminal, Handle::kNone, Handle::kNone, "", "/dev/null",
     LineKind::kDevice, Handle::kNone},
};

class LineChoiceTest : public ::testing::TestWithParam<Case> {};

TEST_P(LineChoiceTest, ChoosesTheLine) {
    const Case& c = GetParam();
    const int r = run_in_child([&](const std::function<void()>&) {
        std::vector<Fd> keep;
        set_stdin(c.in, keep);
        platform::LineOffer offer;
        offer.fromDoor32 = true;
        offer.commType = 2;
        offer.bbsName = c.bbsName;
        offer.handle = make_handle(c.line2, keep);
        long long chosen = -1;
        if (c.chosen == c.line2) chosen = offer.handle;
        unsetenv("MIRABET_COM1");
        unsetenv("DOOR_SOCKET_FD");
        if (c.doorSocketFd != Handle::kNone) {
            const long long fd = make_handle(c.doorSocketFd, keep);
            if (c.chosen == c.doorSocketFd) chosen = fd;
            setenv("DOOR_SOCKET_FD", std::to_string(fd).c_str(), 1);
        }
        if (c.setting != nullptr) setenv("MIRABET_COM1", c.setting, 1);
        const platform::LineChoice choice = platform::choose_line(1, offer);
        if (choice.kind != c.kind || choice.reason.empty()) {
            std::fprintf(stderr, "%s: kind %d, %s\n", c.name, int(choice.kind),
                         choice.reason.c_str());
            return 1;
        }
        CHILD_CHECK(choice.explicitChoice == (c.setting != nullptr));
        if (c.kind == kSocket) {
            CHILD_CHECK(choice.fd == chosen);
            CHILD_CHECK(choice.family == (c.chosen == Handle::kTcp ? AF_INET : AF_UNIX));
        }
        return 0;
    });
    EXPECT_EQ(r, 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Shapes, LineChoiceTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return i.param.name; });

TEST(LineChoice, PassedOverHandlesAreNamedInTheReason) {
    const int r = run_in_child([](const std::function<void()>&) {
        unsetenv("MIRABET_COM1");
        unsetenv("DOOR_SOCKET_FD");
        platform::LineOffer offer;
        offer.fromDoor32 = true;
        offer.handle = 900;
        const platform::LineChoice choice = platform::choose_line(1, offer);
        CHILD_CHECK(choice.kind == LineKind::kNone);
        CHILD_CHECK(choice.reason.find("/dev/null") != std::string::npos);
        CHILD_CHECK(choice.reason.find("descriptor 900, which is not open") != std::string::npos);
        CHILD_CHECK(choice.reason.find("MIRABET_COM1") != std::string::npos);
        return 0;
    });
    EXPECT_EQ(r, 0);
}

TEST(TcpLine, ConnectsToTheLocalPortBothWays) {
    sockaddr_in a{};
    Fd listener = loopback_socket(true, a);
    const std::string port = std::to_string(ntohs(a.sin_port));
    std::string error;
    auto line = platform::open_tcp_line("127.0.0.1", port, error);
    ASSERT_TRUE(line) << error;
    Fd bbs(accept(listener.get(), nullptr, nullptr));
    ASSERT_GE(bbs.get(), 0);
    write_str(bbs.get(), "8\r");
    EXPECT_TRUE(line->carrier());
    EXPECT_EQ(line->read_byte(), '8');
    EXPECT_EQ(line->read_byte(), '\r');
    for (char ch : std::string("\x1b[2J\xb3")) line->send(uint8_t(ch));
    line->flush();
    EXPECT_EQ(drain(bbs.get()), "\x1b[2J\xb3");
    bbs.reset();
    EXPECT_FALSE(line->carrier());
}

TEST(TcpLine, NobodyListeningIsAnError) {
    sockaddr_in a{};
    Fd probe = loopback_socket(false, a);  // bound, so that nobody else takes the port
    std::string error;
    EXPECT_EQ(platform::open_tcp_line("127.0.0.1", std::to_string(ntohs(a.sin_port)), error),
              nullptr);
    EXPECT_NE(error.find("refused"), std::string::npos) << error;
    EXPECT_EQ(platform::open_tcp_line("localhost", "23", error), nullptr);  // numeric only
}

}  // namespace
