// The door's state is one object for the whole run: the casino's DoorState. Each layer
// adds its own part by deriving from the layer below (TerminalLayer, then the data files',
// the supervisor's, the games' with the screens' and the casino's: DataLayer, BbsLayer,
// GamesLayer, DoorState), so that one installed object serves every layer and each layer's
// accessor gives it its own part. reset() puts every part back as a run starts: a test
// fixture calls it once.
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

// Installs the run's state object (not owned); null takes it away.
void install_door_state(TerminalLayer* state);
// The installed object; a program that reaches a layer without one installed aborts.
TerminalLayer& installed_door_state();
TerminalState& terminal_state();

}  // namespace terminal
