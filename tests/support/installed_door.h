// The door state a test installs, for the fixtures that still set the state through a global
// (the door's own code is handed the object, and only its terminal is installed for the
// terminal's functions). A test that reaches it with none installed aborts.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "casino/door_state.h"
#include "terminal/terminal_state.h"

// The test's door state (not owned), null when none is installed.
inline casino::DoorState*& installed_test_door() {
    static casino::DoorState* door = nullptr;
    return door;
}

// Installs `door` for the test, and its terminal as the door's main does; null takes both
// away.
inline void install_door_state(casino::DoorState* door) {
    installed_test_door() = door;
    terminal::install_terminal(door == nullptr ? nullptr : &door->terminal);
}

inline casino::DoorState& door_state() {
    casino::DoorState* door = installed_test_door();
    if (door == nullptr) {
        std::fputs("tests: no door state installed\n", stderr);
        std::abort();
    }
    return *door;
}

// The table's deck of the installed door state (the games are handed it in their seat).
inline games::TableState& table_state() {
    return door_state().table;
}

// The casino's files and the visit's records of the installed door state (the door's code is
// handed them).
inline data::CasinoFiles& casino_files() {
    return door_state().files;
}
inline data::VisitRecords& visit_records() {
    return door_state().visit;
}

// The screens' part of the installed door state, its style (the screens and the ends of a
// run are handed the style).
inline ui::UiState& ui_state() {
    return door_state().ui;
}

// The supervisor's part of the installed door state (the drop-file readers and the ends of
// a run are handed it).
inline bbs::SupervisorState& supervisor_state() {
    return door_state().supervisor;
}
