// The signals that end the door: each one a lost line that leaves the program running to
// save the visit, a second one changing nothing, and the hang-up of the controlling
// terminal told apart from the one a BBS sends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>

#include <cstdlib>
#include <string>

#include "platform/linux_host.h"
#include "platform/signals.h"
#include "platform_support.h"

namespace {

using namespace platform_test;

// The wake-up descriptor became readable within `ms` (the signal may interrupt the poll).
bool woken(int ms) {
    auto start = std::chrono::steady_clock::now();
    pollfd p{platform::hangup_wake_fd(), POLLIN, 0};
    while (elapsed_ms(start) < ms) {
        if (poll(&p, 1, 50) == 1) return true;
    }
    return false;
}

TEST(EndingSignals, EachEndsTheLineAndLeavesTheProgramRunning) {
    for (int sig : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) {
        int r = run_in_child(
            [sig](const std::function<void()>& notify) {
                platform::end_visit_on_signals();
                CHILD_CHECK(!platform::hangup_received());
                notify();  // the parent sends the signal, then a second one
                CHILD_CHECK(woken(5000));
                CHILD_CHECK(platform::hangup_received());
                CHILD_CHECK(platform::ending_signal() == sig);
                CHILD_CHECK(!platform::terminal_hung_up());  // sent by a process
                raise(SIGTERM);  // a second signal, of another kind: still running
                CHILD_CHECK(platform::ending_signal() == sig);
                return 0;
            },
            [sig](pid_t child) { kill(child, sig); });
        EXPECT_EQ(r, 0) << strsignal(sig);
    }
}

TEST(EndingSignals, WithoutAVisitToSaveTermStaysFatal) {
    int r = run_in_child([](const std::function<void()>&) {
        platform::install_signal_handlers();
        raise(SIGTERM);
        return 0;
    });
    EXPECT_EQ(r, 100 + SIGTERM);
}

// The child leads a session of its own whose controlling terminal is a pseudo-terminal; the
// parent closes the terminal's other end, and the kernel sends the hang-up.
struct HangupCase {
    const char* what;
    bool socketLine;  // the caller is on a socket: the terminal is only the sysop's
    bool lineLost;
};

TEST(EndingSignals, AHangupOfTheControllingTerminalIsTheLineOnlyWhenTheLineIsIt) {
    const HangupCase cases[] = {{"local play or a standard-input line", false, true},
                                {"a socket line", true, false}};
    for (const HangupCase& c : cases) {
        Pty pty = open_pty();
        const std::string path = pty.path;
        const int master = pty.master.get();
        const int slave = pty.slave.get();
        int r = run_in_child(
            [&](const std::function<void()>& notify) {
                close(master);
                close(slave);
                CHILD_CHECK(setsid() > 0);
                int tty = open(path.c_str(), O_RDWR);  // becomes the controlling terminal
                CHILD_CHECK(tty >= 0);
                int sv[2];
                CHILD_CHECK(socketpair(AF_UNIX, SOCK_STREAM, 0, sv) == 0);
                setenv("MIRABET_COM2", ("fd:" + std::to_string(sv[1])).c_str(), 1);
                platform::set_controlling_terminal_is_line(true);  // as at the start
                platform::LinuxHost host;
                platform::end_visit_on_signals();
                if (c.socketLine) CHILD_CHECK(host.line(2) != nullptr);
                notify();  // the parent closes the terminal now
                CHILD_CHECK(woken(5000));
                CHILD_CHECK(platform::terminal_hung_up());
                CHILD_CHECK(platform::ending_signal() == 0);
                CHILD_CHECK(platform::hangup_received() == c.lineLost);
                if (c.socketLine) CHILD_CHECK(host.line(2)->carrier());
                return 0;
            },
            [&pty](pid_t) {
                pty.slave.reset();
                pty.master.reset();
            });
        EXPECT_EQ(r, 0) << c.what;
    }
}

}  // namespace
