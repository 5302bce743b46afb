// The casino's part of the installed door state, for the fixtures that still set the state
// through the global the program's main installs it in (the door's own code is handed the
// object instead). A test without a DoorState installed aborts.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "casino/door_state.h"
#include "terminal/terminal_state.h"

inline casino::DoorState& door_state() {
    auto* state = dynamic_cast<casino::DoorState*>(&terminal::installed_door_state());
    if (state == nullptr) {
        std::fputs("tests: the door state installed is not the casino's\n", stderr);
        std::abort();
    }
    return *state;
}

// The table's deck of the installed door state (the games are handed it in their seat).
inline games::TableState& table_state() {
    return door_state().table;
}

// The casino's files and the visit's records of the installed door state (the door's code is
// handed them).
inline CasinoFiles& casino_files() {
    return door_state().files;
}
inline VisitRecords& visit_records() {
    return door_state().visit;
}

// The screens' part of the installed door state, its style (the screens and the ends of a
// run are handed the style).
inline ui::UiState& ui_state() {
    return door_state().ui;
}

// The supervisor's part of the installed door state (the drop-file readers and the ends of
// a run are handed it).
inline SupervisorState& supervisor_state() {
    return door_state().supervisor;
}
