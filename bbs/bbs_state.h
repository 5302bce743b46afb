// The drop-file layer's part of the door's state (see terminal/terminal_state.h): what the
// outside supervisor's TIMEOFFx.DOR said. Its functions are handed the part they touch.
#pragma once

#include <cstdint>

#include "data/data_state.h"

namespace bbs {

struct SupervisorState {
    int16_t monitorPresent = 0;  // 1 once TIMEOFFx.DOR has been read
    int16_t node = 0;            // the node it was read for, handed to MONITOR1.EXE
    int16_t namesRecord = -1;    // the caller's NAMES.DOR record
    char namesDirectory[40] = {};
    int32_t monitorTimeEnd = 0;
};

class BbsLayer : public data::DataLayer {
  public:
    void reset() override;

    SupervisorState supervisor;
};

}  // namespace bbs
