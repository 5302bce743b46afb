#include <gtest/gtest.h>

#include "terminal/event_token.h"

namespace {

TEST(EventToken, OnlyTheFourTokensExactly) {
    struct {
        const char* line;
        bool token;
    } const cases[] = {
        {"~NO_CARRIER", true}, {"~NOT_ACTIVE", true}, {"~TIME_WARNING", true}, {"~TIMEOUT", true},
        {"~timeout", false},   {"~TIMEOUT ", false},  {"~NO_CARRIE", false},   {"", false},
        {"~", false},          {"NO_CARRIER", false},
    };
    for (const auto& c : cases) EXPECT_EQ(terminal::is_line_event_token(c.line), c.token) << c.line;
}

}  // namespace
