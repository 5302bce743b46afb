#include "terminal/terminal_state.h"

#include <cstdio>
#include <cstdlib>

namespace terminal {

namespace {

TerminalLayer* installed = nullptr;

}  // namespace

TerminalLayer::~TerminalLayer() {
    if (installed == this) installed = nullptr;
}

void TerminalLayer::reset() {
    terminal = TerminalState{};
}

void install_door_state(TerminalLayer* state) {
    installed = state;
}

TerminalLayer& installed_door_state() {
    if (installed == nullptr) {
        std::fputs("mirabet: no door state installed\n", stderr);
        std::abort();
    }
    return *installed;
}

TerminalState& terminal_state() {
    return installed_door_state().terminal;
}

}  // namespace terminal
