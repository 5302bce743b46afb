// Signals the program reacts to: the signals with which a BBS ends a door (the caller has
// left, or the node is being shut down), the hang-up of the controlling terminal, the broken
// pipe of a closed line, and the fatal signals after which the terminals must be put back
// the way they were found.
//
// An ending signal only sets a flag and wakes the waits: the program sees the caller's line
// as gone, skips what is meant for the caller's eyes, saves the visit and leaves. A second
// signal changes nothing, so it never cuts a save short.
#pragma once

namespace platform {

// Installs the handlers once (later calls do nothing): SIGHUP is an ending signal, SIGPIPE
// is ignored (a broken pipe shows as EPIPE), and SIGINT, SIGTERM, SIGQUIT, SIGSEGV, SIGBUS,
// SIGFPE, SIGILL and SIGABRT restore the registered terminals before the signal takes its
// course.
void install_signal_handlers();

// Makes SIGTERM, SIGINT and SIGQUIT ending signals as SIGHUP is: the door calls it at its
// start, so that however the BBS ends it, the visit is saved. (A program without a visit to
// save, such as the data file initialiser, keeps them fatal.)
void end_visit_on_signals();

// The caller's line is gone because of a signal: an ending signal sent by a process (the
// BBS), or a hang-up of the controlling terminal while that terminal is the caller's line.
bool hangup_received();
// The first ending signal sent by a process (SIGHUP, SIGTERM, SIGINT or SIGQUIT), or 0.
int ending_signal();
// The controlling terminal has hung up (a SIGHUP from the kernel): the terminal window was
// closed, or the other end of its pseudo-terminal went away.
bool terminal_hung_up();
// Whether the controlling terminal is the caller's line (true until said otherwise): it is
// in local play and with a line on standard input and output; with a serial device or a
// socket it can only be the sysop's console, whose loss must not end the caller's visit.
void set_controlling_terminal_is_line(bool isLine);

// Becomes readable when an ending signal or a hang-up arrives; waits poll it so that they
// end early.
int hangup_wake_fd();
// Empties the wake-up descriptor once a signal has come; every wait calls it after its
// poll, which the signal may have interrupted before the descriptor showed ready. The flags
// stay set.
void drain_hangup_wake();

// Bytes written to a registered console when a fatal signal ends the program (before its
// terminal mode is restored).
int register_console_reset(int fd);
void unregister_console_reset(int slot);

// Before the program is replaced by another one (exec): every console gets the reset
// sequence and every terminal its mode from before the program started. Flush first.
void restore_terminals_before_exec();

// The sequence that puts a console back in its ordinary state: full-screen scrolling, the
// status bar's row blanked, the cursor where it was, plain colours, the cursor shown.
extern const char kConsoleResetSequence[];

}  // namespace platform
