// The main of the test programs that run Windows programs: all their cases share one Wine prefix.
#include <gtest/gtest.h>

#include "tests/windows/wine_prefix.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new quillon::test::WinePrefix);
    return RUN_ALL_TESTS();
}
