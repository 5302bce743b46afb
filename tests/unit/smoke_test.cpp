#include <gtest/gtest.h>

#include "games/random.h"

TEST(Smoke, Builds) { SUCCEED(); }
