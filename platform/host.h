// The machine the program runs on: clock, caller's line, local console and waiting.
// The program reaches every outside service through the installed Host, so tests can
// put a fake in its place.
#pragma once

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/line.h"
#include "platform/line_choice.h"
#include "platform/sysop_log.h"

namespace platform {

class Host {
  public:
    virtual ~Host() = default;
    virtual Clock& clock() = 0;
    // The line of COM port `comPort` (1-9), opened on first use; null when it cannot be
    // opened (the caller is then taken as gone).
    virtual Line* line(int comPort) = 0;
    // The local console for a run whose line is `comPort` (0 = local play); null when
    // there is none (nobody watches, no local keys).
    virtual Console* console(int comPort) = 0;
    // The console of `comPort` was there and its terminal has gone away (end of input, an
    // error, a hang-up). False when there is none or it is still there; opens nothing.
    virtual bool console_gone(int comPort) {
        (void)comPort;
        return false;
    }
    // Sends what is queued to the line and the console.
    virtual void flush() = 0;
    // Flushes, then blocks until the line or the console has input or `timeout_ms` passes.
    virtual void wait_input(int comPort, int timeout_ms) = 0;
    // Flushes, then sleeps.
    virtual void sleep_ms(int ms) = 0;

    // The line `line(comPort)` opens, and why; opens nothing (line_choice.h).
    virtual LineChoice choose_line(int comPort) = 0;
    // Why `line(comPort)` could not be opened ("/dev/ttyS0: Permission denied ..."); empty
    // when it was, or has not been tried.
    virtual std::string line_error(int comPort) const {
        (void)comPort;
        return "";
    }
    // What the drop file said about the line, for the choice; before the line is opened.
    virtual void offer_line(const LineOffer& offer) { offer_ = offer; }
    const LineOffer& line_offer() const { return offer_; }

    // Tells the sysop outside the door (sysop_report.h); the real machine writes standard
    // error and the system log.
    virtual void report_to_sysop(ReportKind kind, const std::string& text) {
        write_sysop_report(kind, text);
    }

  private:
    LineOffer offer_;
};

Host& host();
// The real machine (Linux backends).
Host& linux_host();
// Installs `h` (not owned); null puts back the real machine.
void set_host(Host* h);

// The end of the program with its exit code, thrown by exit_program and caught in main,
// which returns the code: the stack unwinds, then the terminals are put back by their
// owners' destructors at exit.
struct ProgramExit {
    int code;
};

// Flushes what is queued for the line, the console and the standard streams, then ends the
// program: throws ProgramExit{code}.
[[noreturn]] void exit_program(int code);

}  // namespace platform
