/*
 * Resets the inherited data layer, then the supervisor's state.
 */
#include "bbs/bbs_state.h"

namespace bbs {

void BbsLayer::reset() {
    data::DataLayer::reset();
    // A fresh value puts namesRecord back to -1, not 0.
    supervisor = SupervisorState{};
}

}  // namespace bbs
