// The unit tests of the shared code, cross-built against the Windows libraries
// (jsoncpp, zlib) and run under Wine.
#include <gtest/gtest.h>

#include "tests/windows/wine_prefix.h"

namespace quillon {
namespace {

TEST(WindowsUnitTests, PassUnderWine) {
    const std::filesystem::path program =
        std::filesystem::path(QUILLON_WINDOWS_BUILD) / "tests" / "windows" / "unit" / "windows_unit_tests.exe";
    int status = -1;
    const std::string output = test::RunOnWine(program, "", &status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("[  PASSED  ]"), std::string::npos) << output;
    EXPECT_EQ(output.find("[  FAILED  ]"), std::string::npos) << output;
}

}  // namespace
}  // namespace quillon
