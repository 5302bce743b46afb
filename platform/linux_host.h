// The real machine: the system clock, the line named by the environment, the program's
// terminal as the local console.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/host.h"

namespace platform {

class SystemClock : public Clock {
  public:
    // Local time from the real-time clock (what libfaketime also shifts and speeds up).
    LocalTime now() override;
    uint16_t timer_seed() override;
};

class TtyConsole;

class LinuxHost : public Host {
  public:
    LinuxHost();
    ~LinuxHost() override;

    Clock& clock() override { return clock_; }
    Line* line(int comPort) override;
    Console* console(int comPort) override;
    bool console_gone(int comPort) override;
    void flush() override;
    void wait_input(int comPort, int timeout_ms) override;
    void sleep_ms(int ms) override;
    LineChoice choose_line(int comPort) override;
    void offer_line(const LineOffer& offer) override;

    std::string line_error(int comPort) const override;

  private:
    struct LineSlot {
        std::unique_ptr<Line> line;
        std::string error;
        bool lossSeen = false;  // a wait has already come back for the loss
    };
    struct ConsoleSlot {
        std::unique_ptr<TtyConsole> console;
        bool tried = false;
    };

    ConsoleSlot& console_slot(int comPort);

    SystemClock clock_;
    std::map<int, LineSlot> lines_;
    std::map<int, LineChoice> choices_;  // made once per port, before its line is opened
    ConsoleSlot ownTerminal_;  // the program's standard input and output
    ConsoleSlot named_;        // the terminal named by MIRABET_CONSOLE
    int consolePort_ = -1;     // the port the last console() was asked for
    bool consoleIsNamed_ = false;
};

}  // namespace platform
