#include "platform/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>

#include "platform/raw_mode.h"

namespace platform {

const char kConsoleResetSequence[] = "\0337\033[r\033[25;1H\033[0m\033[2K\0338\033[0m\033[?25h";

namespace {

volatile sig_atomic_t endingSignal = 0;  // first ending signal a process sent
volatile sig_atomic_t terminalHangup = 0;
bool controllingTerminalIsLine = true;
int wakePipe[2] = {-1, -1};
pid_t installedIn = 0;  // the process that installed them (a child makes its own)

constexpr int kConsoles = 4;
volatile sig_atomic_t consoleFds[kConsoles] = {-1, -1, -1, -1};

constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGQUIT, SIGSEGV,
                                 SIGBUS, SIGFPE,  SIGILL,  SIGABRT};
constexpr int kFatalCount = sizeof(kFatalSignals) / sizeof(kFatalSignals[0]);
struct sigaction previous[kFatalCount];

void on_ending(int sig, siginfo_t* info, void*) {
    int saved = errno;
    // The kernel sends SIGHUP when the controlling terminal hangs up; a BBS sends it (or
    // another ending signal) with kill().
    if (sig == SIGHUP && info != nullptr && info->si_code > 0) {
        terminalHangup = 1;
    } else if (endingSignal == 0) {
        endingSignal = sig;
    }
    if (wakePipe[1] >= 0) {
        char b = 1;
        ssize_t n = write(wakePipe[1], &b, 1);
        (void)n;
    }
    errno = saved;
}

void reset_consoles_and_modes() {
    for (int i = 0; i < kConsoles; ++i) {
        int fd = consoleFds[i];
        if (fd >= 0) {
            ssize_t n = write(fd, kConsoleResetSequence, sizeof(kConsoleResetSequence) - 1);
            (void)n;
        }
    }
    restore_all_terminals_from_signal();
}

void on_fatal(int sig) {
    reset_consoles_and_modes();
    // Hand the signal to whoever had it before (the default action, or a sanitizer's
    // report). A fault comes back by itself when the instruction runs again.
    for (int i = 0; i < kFatalCount; ++i) {
        if (kFatalSignals[i] == sig) sigaction(sig, &previous[i], nullptr);
    }
    if (sig != SIGSEGV && sig != SIGBUS && sig != SIGFPE && sig != SIGILL) raise(sig);
}

// No SA_RESTART: the signal interrupts blocking calls, and the waits see it at once. The
// other ending signals are held off while one is handled.
void install_ending(int sig) {
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    for (int s : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) sigaddset(&sa.sa_mask, s);
    sa.sa_flags = SA_SIGINFO;
    sa.sa_sigaction = on_ending;
    sigaction(sig, &sa, nullptr);
}

}  // namespace

void install_signal_handlers() {
    if (installedIn == getpid()) return;
    installedIn = getpid();

    // After a fork the wake-up pipe would be shared with the parent: make a new one.
    if (wakePipe[0] >= 0) close(wakePipe[0]);
    if (wakePipe[1] >= 0) close(wakePipe[1]);
    if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = wakePipe[1] = -1;

    install_ending(SIGHUP);

    struct sigaction ign {};
    sigemptyset(&ign.sa_mask);
    ign.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ign, nullptr);

    for (int i = 0; i < kFatalCount; ++i) {
        struct sigaction old {};
        sigaction(kFatalSignals[i], nullptr, &old);
        // Already ours (installed before a fork), as a fatal or as an ending signal.
        if (!(old.sa_flags & SA_SIGINFO) && old.sa_handler == on_fatal) continue;
        if ((old.sa_flags & SA_SIGINFO) && old.sa_sigaction == on_ending) continue;
        previous[i] = old;
        if (!(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_IGN) continue;
        struct sigaction fatal {};
        sigemptyset(&fatal.sa_mask);
        fatal.sa_flags = SA_ONSTACK;
        fatal.sa_handler = on_fatal;
        sigaction(kFatalSignals[i], &fatal, nullptr);
    }
}

void end_visit_on_signals() {
    install_signal_handlers();
    for (int sig : {SIGTERM, SIGINT, SIGQUIT}) install_ending(sig);
}

void restore_terminals_before_exec() {
    reset_consoles_and_modes();
}

bool hangup_received() {
    return endingSignal != 0 || (terminalHangup != 0 && controllingTerminalIsLine);
}

int ending_signal() {
    return endingSignal;
}

bool terminal_hung_up() {
    return terminalHangup != 0;
}

void set_controlling_terminal_is_line(bool isLine) {
    controllingTerminalIsLine = isLine;
}

int hangup_wake_fd() {
    return wakePipe[0];
}

void drain_hangup_wake() {
    if ((endingSignal == 0 && terminalHangup == 0) || wakePipe[0] < 0) return;
    char buf[64];
    while (read(wakePipe[0], buf, sizeof buf) > 0) {
    }
}

int register_console_reset(int fd) {
    for (int i = 0; i < kConsoles; ++i) {
        if (consoleFds[i] < 0) {
            consoleFds[i] = fd;
            return i;
        }
    }
    return -1;
}

void unregister_console_reset(int slot) {
    if (slot >= 0 && slot < kConsoles) consoleFds[slot] = -1;
}

}  // namespace platform
