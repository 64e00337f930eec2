/*
 * Runs ShortenInMiddle over a table of texts and column limits, then measures each result with
 * ColumnsOf to see that it fits.
 */
#include "cli/text_columns.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(TextColumns, ShortensInTheMiddleWithinTheColumnsKeepingMoreOfTheEnd) {
    struct Case {
        std::string text;
        std::size_t columns;
        std::string shortened;
    };
    // In 16 columns the dots take 3 and leave 13, of which 6 go to the start and 7 to the end. A
    // wide character takes 2, so in 13 columns the parts fill 4 + 3 + 6.
    const Case cases[] = {
        {"cam1_2026-12-01_10-00-01.bhd", 40, "cam1_2026-12-01_10-00-01.bhd"},  // fits
        {"cam1_2026-12-01_10-00-01.bhd", 28, "cam1_2026-12-01_10-00-01.bhd"},  // exactly
        {"cam1_2026-12-01_10-00-01.bhd", 16, "cam1_2...-01.bhd"},
        {"录像机第一频道_01.bhd", 13, "录像...01.bhd"},
        {"录像机第一频道", 10, "录...频道"},  // a wide character is never cut in two
        {"e\u0301te\u0301.bhd", 8, "e\u0301te\u0301.bhd"},  // combining marks take no column
        {"abcdef", 2, ".."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " in " + std::to_string(c.columns));
        const std::string shortened = ShortenInMiddle(c.text, c.columns);
        EXPECT_EQ(shortened, c.shortened);
        EXPECT_LE(ColumnsOf(shortened), c.columns);
    }
}

}  // namespace
}  // namespace quillon
