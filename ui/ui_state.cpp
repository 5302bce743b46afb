/*
 * Resets the screens' state together with the base layer's and finds it in the installed door
 * state, aborting when that is no UiLayer.
 */
#include "ui/ui_state.h"

#include <cstdio>
#include <cstdlib>

#include "terminal/terminal_state.h"

void UiLayer::reset() {
    BbsLayer::reset();
    ui = UiState{};
}

UiState& ui_state() {
    auto* layer = dynamic_cast<UiLayer*>(&installed_door_state());
    if (layer == nullptr) {
        std::fputs("mirabet: the door state installed has no screen part\n", stderr);
        std::abort();
    }
    return layer->ui;
}
