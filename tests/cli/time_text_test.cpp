/*
 * Feeds typed times to ParseTimeText and compares the ticks it returns, or nullopt for text it
 * refuses.
 */
#include "cli/time_text.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(TimeText, ReadsTimesAsPeopleTypeThem) {
    struct Case {
        const char* text;
        std::optional<std::uint64_t> ticks;  // 1/90000 s
    };
    // Fractions become ticks: .04 gives 3600, and 0.000011 gives 0.99, rounded to 1. Six fraction
    // digits pass, seven are refused. Minutes after hours need two digits too: 1:02:03.500 is
    // read, 1:2:03 is not.
    const Case cases[] = {
        {"0", 0},
        {"75", 75 * 90000},
        {"75.5", 75 * 90000 + 45000},
        {"2.04", 2 * 90000 + 3600},
        {"0.000011", 1},  // rounded to the nearest tick
        {"1:15", 75 * 90000},
        {"01:15.250", 75 * 90000 + 22500},
        {"1:02:03.500", (3600 + 120 + 3) * 90000ull + 45000},
        {"100:00", 6000 * 90000ull},
        {"", std::nullopt},
        {"1:5", std::nullopt},   // seconds after minutes take two digits
        {"1:60", std::nullopt},
        {"1:00:60", std::nullopt},
        {"1:2:03", std::nullopt},
        {"1:02:03:04", std::nullopt},
        {"1.", std::nullopt},
        {".5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"-1", std::nullopt},
        {"1.1234567", std::nullopt},
        {"1e3", std::nullopt},
        {"9999999999", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseTimeText(c.text), c.ticks) << "'" << c.text << "'";
}

}  // namespace
}  // namespace quillon
