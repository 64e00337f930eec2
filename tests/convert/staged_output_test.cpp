#include "convert/staged_output.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quillon {
namespace {

using Paths = std::vector<std::filesystem::path>;

// A later run tells the temporary files of its outputs from other files by these names.
TEST(StagedOutput, TemporaryNamesLeadBackToTheirFinalNames) {
    for (unsigned attempt : {0u, 1u, 12u, StagedOutput::MAX_ATTEMPTS - 1}) {
        const Paths names = StagedOutput::FinalNamesOf(StagedOutput::TemporaryName("/out/cam.mp4", attempt));
        EXPECT_NE(std::find(names.begin(), names.end(), "/out/cam.mp4"), names.end()) << attempt;
    }
    struct Case {
        const char* name;
        Paths finalNames;
    };
    const Case cases[] = {
        {"out/cam.mp4.part", {"out/cam.mp4"}},
        {"out/cam.mp4.7.part", {"out/cam.mp4.7", "out/cam.mp4"}},
        {"out/cam.mp4.07.part", {"out/cam.mp4.07"}},   // never written with a leading zero
        {"out/cam.mp4.1000.part", {"out/cam.mp4.1000"}},  // past the last attempt
        {"out/cam.mp4", {}},
        {"out/.part", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(StagedOutput::FinalNamesOf(c.name), c.finalNames) << c.name;
}

}  // namespace
}  // namespace quillon
