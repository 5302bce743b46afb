// The door's state is one object for the whole run: the casino's DoorState. Each layer
// adds its own part by deriving from the layer below (TerminalLayer, then the data files',
// the supervisor's, the games' with the screens' and the casino's: DataLayer, BbsLayer,
// GamesLayer, DoorState); each program's main makes it and hands each function the parts it
// touches. reset() puts every part back as a run starts: a test fixture calls it once.
//
// The terminal's part alone is also installed for the whole machine: the caller's line and
// the local screen are the one terminal every output goes to and every key comes from, and
// put_string, get_key and the terminal's other functions, called from every layer, reach it
// through terminal_state() instead of taking it as a parameter.
#pragma once

#include <cstdint>

#include "terminal/caller_info.h"

namespace terminal {

// Where the output to both sides stands in an ANSI sequence.
enum class OutputSequence : uint8_t { kText, kEscape, kControl };

// The terminal's part: the caller, the local screen, the time warning, the chat, the
// random generator.
struct TerminalState {
    CallerInfo callerInfo;
    int16_t lineCounter = 24;  // row the local output is on
    char statusLine[81] =      // text of row 24
        "                                                                                ";
    uint8_t statusAttribute = 0;  // foreground + background x 16
    OutputSequence outputSequence = OutputSequence::kText;
    int16_t timeWarningPending = 1;  // 1 until the five-minute warning is given
    int16_t chatActive = 0;          // 1 while the sysop's chat runs
    uint32_t randomState = 1;        // s of the random generator
};

class TerminalLayer {
  public:
    TerminalLayer() = default;
    virtual ~TerminalLayer();
    TerminalLayer(const TerminalLayer&) = delete;
    TerminalLayer& operator=(const TerminalLayer&) = delete;

    // Every part back to its start values (the layers above add theirs).
    virtual void reset();

    TerminalState terminal;
};

// Installs the run's terminal (not owned), the terminal part of the door state its main
// made; null takes it away.
void install_terminal(TerminalState* terminal);
// The installed terminal; a program that reaches the terminal without one installed aborts.
TerminalState& terminal_state();

}  // namespace terminal
