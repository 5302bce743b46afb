// The draws of a script, in order, as a games' rules RandomSource. Taking more than the
// script holds is a fault of the test; past the end the draws run 0, 1, 2... up to 31 and
// round again, so that a loop waiting for a draw it has not seen yet still ends.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <utility>
#include <vector>

#include "games/random_source.h"

namespace testdraws {

class ScriptedDraws {
  public:
    explicit ScriptedDraws(std::vector<int> draws) : draws_(std::move(draws)) {}
    games::RandomSource source() {
        return [this] {
            EXPECT_LT(next_, draws_.size()) << "more draws taken than scripted";
            int value = next_ < draws_.size() ? draws_[next_] : int(next_ % 32);
            ++next_;
            return value;
        };
    }
    size_t used() const { return next_; }

  private:
    std::vector<int> draws_;
    size_t next_ = 0;
};

}  // namespace testdraws
