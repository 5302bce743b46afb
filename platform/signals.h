// Signals the program reacts to: the hang-up the BBS sends when the caller leaves, the
// broken pipe of a closed line, and the fatal signals after which the terminals must be
// put back the way they were found.
#pragma once

namespace platform {

// Installs the handlers once (later calls do nothing): SIGHUP sets the hang-up flag and
// wakes the waits, SIGPIPE is ignored (a broken pipe shows as EPIPE), and SIGINT, SIGTERM,
// SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT restore the registered terminals
// before the signal takes its course.
void install_signal_handlers();

// A SIGHUP has arrived since the program started.
bool hangup_received();
// Becomes readable when a SIGHUP arrives; waits poll it so that they end early.
int hangup_wake_fd();
// Empties the wake-up descriptor once a SIGHUP has come; every wait calls it after its
// poll, which the signal may have interrupted before the descriptor showed ready. The flag
// stays set.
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
