#include "bbs/bbs_state.h"

#include <cstdio>
#include <cstdlib>

void BbsLayer::reset() {
    DataLayer::reset();
    supervisor = SupervisorState{};
}

SupervisorState& supervisor_state() {
    auto* layer = dynamic_cast<BbsLayer*>(&installed_door_state());
    if (layer == nullptr) {
        std::fputs("mirabet: the door state installed has no supervisor part\n", stderr);
        std::abort();
    }
    return layer->supervisor;
}
