/*
 * Runs rows of pictures, in decoding order, through a PictureOrderCounter and compares the count
 * it returns for each with the expected one. The counter carries state from one picture to the
 * next, so the order within a row matters and each row gets a new counter. The rows cover order
 * count types 0, 1 and 2, each with frames, single fields and either wraps or memory resets.
 */
#include "convert/h264/picture_order_count.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quillon::h264 {
namespace {

// One picture: its first slice's fields that the count depends on.
struct Pic {
    bool idr = false;
    bool reference = true;
    std::uint32_t frameNum = 0;
    char structure = 'F';  // F frame, T top field, B bottom field
    std::uint32_t lsb = 0;
    std::int32_t deltaBottom = 0;
    std::int32_t delta0 = 0;
    bool reset = false;  // memory management operation 5
};

struct Case {
    const char* name;
    std::shared_ptr<SequenceParameterSet> sps;
    std::vector<Pic> pictures;
    std::vector<std::int64_t> expected;
};

std::shared_ptr<SequenceParameterSet> Sps(std::uint32_t type, std::vector<std::int32_t> cycle = {}, std::int32_t nonRef = 0,
                                          std::int32_t topToBottom = 0) {
    auto sps = std::make_shared<SequenceParameterSet>();
    sps->picOrderCntType = type;
    // Small widths let short rows reach the wraps: frame numbers restart at 16 and order count
    // LSBs at 32.
    sps->log2MaxFrameNum = 4;
    sps->log2MaxPicOrderCntLsb = 5;
    sps->offsetForNonRefPic = nonRef;
    sps->offsetForTopToBottomField = topToBottom;
    sps->numRefFramesInPicOrderCntCycle = std::uint32_t(cycle.size());
    for (std::size_t i = 0; i < cycle.size(); ++i) sps->offsetForRefFrame[i] = cycle[i];
    return sps;
}

// These helpers leave structure at its default, so they make whole frames; rows with fields,
// deltas or resets spell out a Pic instead.
Pic Idr(std::uint32_t lsb = 0) { return {.idr = true, .lsb = lsb}; }
Pic Ref(std::uint32_t frameNum, std::uint32_t lsb = 0) { return {.frameNum = frameNum, .lsb = lsb}; }
Pic NonRef(std::uint32_t frameNum, std::uint32_t lsb = 0) { return {.reference = false, .frameNum = frameNum, .lsb = lsb}; }

// Type1Cycle adds 2 and 6 in turn, so frames 1, 2 and 3 count 2, 8 and 10. The non-reference frame
// 4 builds on frame 3 and the offset -1, giving 9, while the reference frame 4 reaches 16 and adds
// its delta of 5 for 21. In Type1FrameNumWraps, frame number 0 after 15 counts as 16: eight cycles
// of 8 make 64. Type 2 doubles the unwrapped frame number and takes off 1 for a non-reference
// picture, so frame 1 after the wrap gives 2 * 17 - 1 = 33.
const Case CASES[] = {
    {"Type0BFrames", Sps(0), {Idr(), Ref(1, 6), NonRef(2, 2), NonRef(2, 4)}, {0, 6, 2, 4}},
    // MaxPicOrderCntLsb is 32: the count runs on past it and back.
    {"Type0LsbWrapsForwardAndBack", Sps(0), {Idr(), Ref(1, 16), Ref(2, 30), Ref(3, 4), NonRef(4, 28)}, {0, 16, 30, 36, 28}},
    {"Type0NonReferencePicturesDoNotMoveTheBase", Sps(0), {Idr(), Ref(1, 14), NonRef(2, 28), Ref(2, 2)}, {0, 14, 28, 2}},
    {"Type0IdrRestarts", Sps(0), {Idr(), Ref(1, 16), Ref(2, 30), Idr(2)}, {0, 16, 30, 2}},
    // Fields 10 and 8: the frame counts 0, and its top field 2 is the new base.
    {"Type0MemoryResetOnAFrame", Sps(0),
     {Idr(), Ref(1, 10), {.frameNum = 2, .lsb = 10, .deltaBottom = -2, .reset = true}, Ref(1, 4), Ref(2, 30)},
     {0, 10, 0, 4, -2}},
    {"Type0MemoryResetOnABottomField", Sps(0),
     {Idr(), {.frameNum = 1, .structure = 'B', .lsb = 9, .reset = true}, Ref(1, 6)}, {0, 0, 6}},
    {"Type0Fields", Sps(0),
     {{.idr = true, .structure = 'T'}, {.structure = 'B', .lsb = 1}, {.frameNum = 1, .structure = 'T', .lsb = 4},
      {.frameNum = 1, .structure = 'B', .lsb = 5}},
     {0, 1, 4, 5}},
    {"Type1Cycle", Sps(1, {2, 6}, -1, 1),
     {Idr(), Ref(1), Ref(2), Ref(3), NonRef(4), {.frameNum = 4, .delta0 = 5}}, {0, 2, 8, 10, 9, 21}},
    {"Type1FrameNumWraps", Sps(1, {2, 6}), {Idr(), Ref(15), Ref(0), Ref(1)}, {0, 58, 64, 66}},
    {"Type1Fields", Sps(1, {2}, 0, 3),
     {{.idr = true, .structure = 'T'}, {.structure = 'B'}, {.frameNum = 1, .structure = 'T'}, {.frameNum = 1, .structure = 'B'}},
     {0, 3, 2, 5}},
    {"Type2", Sps(2), {Idr(), Ref(1), NonRef(2), Ref(2), Ref(15), Ref(0), NonRef(1)}, {0, 2, 3, 4, 30, 32, 33}},
    {"Type2MemoryReset", Sps(2), {Idr(), Ref(1), {.frameNum = 2, .reset = true}, Ref(1), NonRef(2)}, {0, 2, 0, 2, 3}},
    {"Type2Fields", Sps(2), {{.idr = true, .structure = 'T'}, {.structure = 'B'}, {.frameNum = 1, .structure = 'B'}},
     {0, 0, 2}},
};

TEST(PictureOrderCount, CountsEachPictureInDecodingOrder) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        PictureOrderCounter counter;
        std::vector<std::int64_t> counts;
        for (const Pic& pic : c.pictures) {
            SliceHeader slice;
            slice.sps = c.sps;
            slice.idr = pic.idr;
            // Zero marks a non-reference picture, and 1 stands here for any other value.
            slice.nalRefIdc = pic.reference ? 1 : 0;
            slice.frameNum = pic.frameNum;
            slice.fieldPic = pic.structure != 'F';
            slice.bottomField = pic.structure == 'B';
            slice.picOrderCntLsb = pic.lsb;
            slice.deltaPicOrderCntBottom = pic.deltaBottom;
            slice.deltaPicOrderCnt[0] = pic.delta0;
            slice.memoryManagementReset = pic.reset;
            const auto count = counter.Next(slice);
            // Fatal, because the optional is dereferenced on the next line.
            ASSERT_TRUE(count);
            counts.push_back(*count);
        }
        EXPECT_EQ(counts, c.expected);
    }
}

}  // namespace
}  // namespace quillon::h264
