#include "bbs/bbs_state.h"

void BbsLayer::reset() {
    data::DataLayer::reset();
    supervisor = SupervisorState{};
}
