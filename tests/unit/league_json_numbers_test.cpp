// The whole numbers of the league's own files: a number out of the field's range, a fraction
// or another type is a damaged file, said with the field's name, never converted.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "league/json_numbers.h"
#include "league/settings.h"
#include "league/state.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;

struct NumberCase {
    const char* text;
    bool signedOk;
    bool unsignedOk;
};

TEST(LeagueJsonNumbers, OnlyWholeNumbersOfTheFieldsRange) {
    const NumberCase cases[] = {
        {"0", true, true},
        {"42", true, true},
        {"-1", true, false},
        {"9223372036854775807", true, true},
        {"9223372036854775808", false, true},  // past int64, within uint64
        {"18446744073709551615", false, true},
        {"-9223372036854775808", true, false},
        {"2.5", false, false},
        {"1e300", false, false},
        {"179794089977700000000000000000", false, false},  // parsed as a float
        {"\"7\"", false, false},
        {"null", false, false},
        {"[1]", false, false},
    };
    for (const NumberCase& c : cases) {
        json object = json::parse(std::string("{\"n\": ") + c.text + "}");
        SCOPED_TRACE(c.text);
        if (c.signedOk)
            EXPECT_NO_THROW(league::signed_field(object, "n"));
        else
            EXPECT_THROW(league::signed_field(object, "n"), std::runtime_error);
        if (c.unsignedOk)
            EXPECT_NO_THROW(league::unsigned_field(object, "n"));
        else
            EXPECT_THROW(league::unsigned_field(object, "n"), std::runtime_error);
    }
    json small = json::parse("{\"n\": 70000}");
    EXPECT_THROW(league::unsigned_field(small, "n", UINT16_MAX), std::runtime_error);
    EXPECT_EQ(league::optional_signed_field(json::object(), "n", 14, 0, 100), 14);
    EXPECT_THROW(league::optional_signed_field(small, "n", 14, 0, 100), std::runtime_error);
}

TEST(LeagueJsonNumbers, AStateWithAFloatForATimeIsDamaged) {
    testfs::ScopedDir dir;
    ::mkdir(league::kLeagueFolder, 0755);
    testfs::write_all(std::string(league::kLeagueFolder) + "/state.json",
                      "{\"season\":1,\"sequence\":1,\"tableSequence\":0,\"tableReceivedAt\":0,"
                      "\"boards\":{\"ALPHA\":{\"sequence\":3,\"receivedAt\":1797940899777e10}},"
                      "\"pending\":{}}");
    platform::Result<league::State> state = league::load_state(".");
    ASSERT_FALSE(state.ok());
    EXPECT_NE(state.failure().text().find("state.json"), std::string::npos);
    EXPECT_NE(state.failure().text().find("receivedAt"), std::string::npos);
}

}  // namespace
