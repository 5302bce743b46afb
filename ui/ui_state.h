// The screens' part of the door's state (see terminal/terminal_state.h): the style loaded
// for the player's graphics mode.
#pragma once

#include "bbs/bbs_state.h"
#include "ui/screen_style.h"

struct UiState {
    ScreenStyle screenStyle = initial_screen_style();
};

class UiLayer : public BbsLayer {
  public:
    void reset() override;

    UiState ui;
};

// The installed object's part; a program without a UiLayer (or above) installed aborts.
UiState& ui_state();
