#include <gtest/gtest.h>

#include "terminal/random.h"

TEST(Smoke, Builds) { SUCCEED(); }
