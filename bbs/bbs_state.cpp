#include "bbs/bbs_state.h"

void BbsLayer::reset() {
    DataLayer::reset();
    supervisor = SupervisorState{};
}
