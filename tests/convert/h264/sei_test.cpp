/*
 * Feeds whole SEI units, header byte included, to HoldsRecoveryPoint and compares its answer with
 * the one the table row expects. The rows vary what stands before the recovery point and where a
 * unit breaks off, so the search has to step over messages by their coded size.
 */
#include "convert/h264/sei.h"

#include <gtest/gtest.h>

#include "tests/convert/h264/nal_writer.h"
#include "tests/convert/h264/synthetic_headers.h"

namespace quillon::h264 {
namespace {

using testing::Bytes;

struct Case {
    const char* name;
    Bytes sei;
    bool recoveryPoint;
};

// A size is coded as bytes of 255 and a last one below it: 700 gives 255, 255, 190, and 255 gives
// 255, 0.
const Case CASES[] = {
    {"RecoveryPointAfterShortUserData", testing::MakeSei(true, 20), true},
    // Sizes of 255 bytes and more take several bytes to code.
    {"RecoveryPointAfterLongUserData", testing::MakeSei(true, 700), true},
    {"RecoveryPointAfterUserDataOf255Bytes", testing::MakeSei(true, 255), true},
    {"UserDataAlone", testing::MakeSei(false, 300), false},
    {"RecoveryPointFirst", testing::NalWriter(0x06).Bits(6, 8).Bits(1, 8).Ue(0).Flag(true).Flag(false).Bits(0, 2)
                               .Bits(1, 1).Bits(0, 2).Finish(), true},
    {"RecoveryPointCutShort", {0x06, 0x06, 0x01}, false},
    // The byte 6 inside a message is not a message's type.
    {"TypeSixInsideUserData", testing::NalWriter(0x06).Bits(5, 8).Bits(17, 8).Bits(0, 64).Bits(0, 64).Bits(6, 8).Finish(), false},
    {"UserDataLongerThanTheUnit", testing::NalWriter(0x06).Bits(5, 8).Bits(200, 8).Bits(0, 64).Finish(), false},
    {"Empty", {0x06}, false},
};

TEST(Sei, FindsRecoveryPointsAmongOtherMessages) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HoldsRecoveryPoint(c.sei.data(), c.sei.size()), c.recoveryPoint);
    }
}

}  // namespace
}  // namespace quillon::h264
