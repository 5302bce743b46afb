// The real machine: the system clock, the lines and the console it opens, the waits.
#include "platform/linux_host.h"

#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/fd_line.h"
#include "platform/line_settings.h"
#include "platform/signals.h"
#include "platform/tty_console.h"

namespace platform {

LocalTime SystemClock::now() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    time_t secs = ts.tv_sec;
    tm local{};
    localtime_r(&secs, &local);
    LocalTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.weekday = local.tm_wday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second reads as 59
    t.hundredths = int(ts.tv_nsec / 10000000);
    return t;
}

uint16_t SystemClock::timer_seed() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    uint64_t ns = uint64_t(ts.tv_sec) * 1000000000u + uint64_t(ts.tv_nsec);
    return uint16_t(ns ^ (ns >> 16) ^ (ns >> 32) ^ (ns >> 48));
}

Host& linux_host() {
    static LinuxHost machine;
    return machine;
}

LinuxHost::LinuxHost() {
    install_signal_handlers();
}

LinuxHost::~LinuxHost() {
    flush();
    // The consoles go first: they may share a terminal with a standard-input line.
    ownTerminal_.console.reset();
    named_.console.reset();
    lines_.clear();
}

Line* LinuxHost::line(int comPort) {
    if (comPort < 1) return nullptr;
    auto it = lines_.find(comPort);
    if (it == lines_.end()) {
        LineSlot slot;
        LineChoice choice = choose_line(comPort);
        slot.line = open_chosen_line(choice, slot.error);
        // A standard error that is this line is the caller's: no report goes there.
        if (slot.line) set_caller_line_fd(slot.line->wait_fd());
        // On a serial device or a socket the caller is not on the controlling terminal:
        // that can only be the sysop's, whose hang-up must not end the visit.
        if (choice.kind != LineKind::kStdio) set_controlling_terminal_is_line(false);
        it = lines_.emplace(comPort, std::move(slot)).first;
    }
    return it->second.line.get();
}

std::string LinuxHost::line_error(int comPort) const {
    auto it = lines_.find(comPort);
    return it == lines_.end() ? std::string() : it->second.error;
}

LinuxHost::ConsoleSlot& LinuxHost::console_slot(int comPort) {
    // Asked for every character shown: the answer for the port is kept.
    if (comPort != consolePort_) {
        consolePort_ = comPort;
        consoleIsNamed_ = comPort > 0 && choose_line(comPort).kind == LineKind::kStdio;
    }
    bool stdioLine = consoleIsNamed_;
    if (!stdioLine) {
        // Local play, or a line of its own: the sysop watches the program's terminal.
        if (!ownTerminal_.tried) {
            ownTerminal_.tried = true;
            if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
                TtyConsoleOptions o;
                o.inFd = STDIN_FILENO;
                o.outFd = STDOUT_FILENO;
                o.utf8 = environment_is_utf8();
                ownTerminal_.console = std::make_unique<TtyConsole>(o);
            }
        }
        return ownTerminal_;
    }
    // The caller is on standard input and output: the sysop's screen, if any, is the
    // terminal MIRABET_CONSOLE names.
    if (!named_.tried) {
        named_.tried = true;
        const char* path = std::getenv("MIRABET_CONSOLE");
        if (path && *path) {
            int fd = open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
            if (fd >= 0 && isatty(fd)) {
                TtyConsoleOptions o;
                o.inFd = o.outFd = fd;
                o.ownsFds = true;
                o.utf8 = environment_is_utf8();
                named_.console = std::make_unique<TtyConsole>(o);
            } else if (fd >= 0) {
                close(fd);
            }
        }
    }
    return named_;
}

LineChoice LinuxHost::choose_line(int comPort) {
    auto it = choices_.find(comPort);
    if (it == choices_.end())
        it = choices_.emplace(comPort, platform::choose_line(comPort, line_offer())).first;
    return it->second;
}

void LinuxHost::offer_line(const LineOffer& offer) {
    Host::offer_line(offer);
    // The BBS's name also decides whether a socket speaks raw telnet (line_settings.h).
    LineHints hints;
    hints.bbsSoftware = offer.bbsName;
    set_line_hints(hints);
    choices_.clear();
    consolePort_ = -1;
}

Console* LinuxHost::console(int comPort) {
    return console_slot(comPort).console.get();
}

bool LinuxHost::console_gone(int comPort) {
    const ConsoleSlot& slot =
        comPort == consolePort_
            ? (consoleIsNamed_ ? named_ : ownTerminal_)
            : (comPort > 0 && choose_line(comPort).kind == LineKind::kStdio ? named_
                                                                            : ownTerminal_);
    return slot.console && slot.console->gone();
}

void LinuxHost::flush() {
    for (auto& entry : lines_) {
        if (entry.second.line) entry.second.line->flush();
    }
    if (ownTerminal_.console) ownTerminal_.console->flush();
    if (named_.console) named_.console->flush();
}

void LinuxHost::wait_input(int comPort, int timeout_ms) {
    flush();
    std::vector<pollfd> fds;
    if (hangup_wake_fd() >= 0) fds.push_back({hangup_wake_fd(), POLLIN, 0});
    if (comPort > 0) {
        Line* l = line(comPort);
        if (l) {
            auto* fl = dynamic_cast<FdLine*>(l);
            if (fl && fl->has_buffered_input()) return;
            // Output the caller has not read yet is looked at again while he is waited on.
            if (fl) {
                fl->watch_unread();
                const int look = fl->unread_look_ms();
                if (look >= 0 && (timeout_ms < 0 || look < timeout_ms)) timeout_ms = look;
            }
            LineSlot& slot = lines_[comPort];
            if (!l->carrier()) {
                // Come back once so the loss is seen at once; after that a lost line is
                // not waited on (its end of file would end every wait at once).
                if (!slot.lossSeen) {
                    slot.lossSeen = true;
                    return;
                }
            } else if (l->wait_fd() >= 0) {
                if (fl && fl->has_buffered_input()) return;
                fds.push_back({l->wait_fd(), POLLIN, 0});
            }
        }
    }
    if (TtyConsole* c = console_slot(comPort).console.get()) {
        if (c->has_decoded_keys()) return;
        // In local play the console is the line: its loss, like the line's, is seen at once.
        if (comPort == 0 && c->gone()) return;
        if (c->wait_fd() >= 0) fds.push_back({c->wait_fd(), POLLIN, 0});
    }
    poll(fds.data(), nfds_t(fds.size()), timeout_ms < 0 ? -1 : timeout_ms);
    drain_hangup_wake();
}

void LinuxHost::sleep_ms(int ms) {
    flush();
    if (ms <= 0) return;
    // One poll on the hang-up descriptor: a SIGHUP ends the pause early. (A single call,
    // not a loop on a clock, so that a sped-up clock also shortens the pause.)
    int fd = hangup_wake_fd();
    if (fd < 0) {
        timespec ts{time_t(ms / 1000), long(ms % 1000) * 1000000};
        nanosleep(&ts, nullptr);
        return;
    }
    pollfd p{fd, POLLIN, 0};
    poll(&p, 1, ms);
    drain_hangup_wake();
}

}  // namespace platform
