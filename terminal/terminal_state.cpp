#include "terminal/terminal_state.h"

#include <cstdio>
#include <cstdlib>

namespace terminal {

namespace {

// The caller's line and the local screen, as every output and key of the run reaches them.
TerminalState* installedTerminal = nullptr;

}  // namespace

TerminalLayer::~TerminalLayer() {
    if (installedTerminal == &terminal) installedTerminal = nullptr;
}

void TerminalLayer::reset() {
    terminal = TerminalState{};
}

void install_terminal(TerminalState* terminal) {
    installedTerminal = terminal;
}

TerminalState& terminal_state() {
    if (installedTerminal == nullptr) {
        std::fputs("mirabet: no terminal installed\n", stderr);
        std::abort();
    }
    return *installedTerminal;
}

}  // namespace terminal
