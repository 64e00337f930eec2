/*
 * Writes slice headers from chosen fields, parses them back and compares the two. One table of
 * cases serves both the round trip and the test that cuts headers at successive lengths; single
 * rows of it serve the tests for long headers, missing parameter sets and bad values. Parse builds
 * the SPS and PPS from the same case that shaped the slice, because they decide which fields a
 * header has and how wide these are.
 */
#include "convert/h264/slice_header.h"

#include <gtest/gtest.h>

#include "tests/convert/h264/nal_writer.h"
#include "tests/convert/h264/synthetic_headers.h"

namespace quillon::h264 {
namespace {

using testing::Bytes;

struct Case {
    const char* name;
    testing::SpsFields sps;
    testing::PpsFields pps;
    testing::SliceFields slice;
};

testing::SpsFields Sps(std::uint32_t pocType, bool frameMbsOnly, std::uint32_t log2MaxFrameNum = 4) {
    testing::SpsFields sps;
    sps.picOrderCntType = pocType;
    sps.frameMbsOnly = frameMbsOnly;
    sps.log2MaxFrameNum = log2MaxFrameNum;
    // Only an SPS of order count type 1 carries this cycle of one offset; MakeSps leaves it out
    // for the others.
    sps.offsetForRefFrame = {2};
    return sps;
}

// Other tests pick rows by position: the first must stay an IDR frame with order count type 0, and
// the last the one with the long header. Some values sit at their limit, such as picOrderCntLsb 31
// in 5 bits and frameNum 65535 in 16.
const Case CASES[] = {
    {"IdrFrame", Sps(0, true), {}, {.nalRefIdc = 3, .idr = true, .sliceType = 7, .idrPicId = 65535, .picOrderCntLsb = 31}},
    {"BottomFieldWithReorderingAndMemoryReset", Sps(0, false), {},
     {.frameNum = 9, .fieldPic = true, .bottomField = true, .picOrderCntLsb = 17, .reorderRefList = true,
      .memoryManagementReset = true}},
    {"FrameOfInterlacedStreamWithBottomDelta", Sps(0, false), {.bottomFieldPicOrderInFramePresent = true},
     {.frameNum = 3, .picOrderCntLsb = 6, .deltaPicOrderCntBottom = -3}},
    {"OrderCountType1Deltas", Sps(1, true), {.bottomFieldPicOrderInFramePresent = true},
     {.sliceType = 2, .frameNum = 5, .deltaPicOrderCnt = {-4, 9}}},
    {"RedundantSlice", Sps(0, true), {.redundantPicCntPresent = true},
     {.firstMbInSlice = 12, .frameNum = 1, .picOrderCntLsb = 2, .redundantPicCnt = 2}},
    {"WeightedPredictionBeforeMemoryReset", Sps(0, true), {.numRefIdxL0DefaultActiveMinus1 = 2, .weightedPred = true},
     {.frameNum = 2, .picOrderCntLsb = 4, .memoryManagementReset = true}},
    {"NonReferenceBSlice", Sps(0, true), {},
     {.nalRefIdc = 0, .firstMbInSlice = 40, .sliceType = 6, .frameNum = 4, .picOrderCntLsb = 2, .reorderRefList = true}},
    {"OrderCountType2LongFrameNum", Sps(2, true, 16), {}, {.sliceType = 0, .frameNum = 65535}},
    {"ColourPlaneOfA444Stream", {.profileIdc = 244, .chromaFormatIdc = 3, .separateColourPlane = true}, {},
     {.firstMbInSlice = 3, .sliceType = 2, .colourPlaneId = 2, .frameNum = 1, .picOrderCntLsb = 2}},
    // Explicit weights for 32 references in both lists: a header of some 740 bytes before the marking.
    {"WeightedBiPredictionWithManyReferences", Sps(0, true), {.weightedBipredIdc = 1},
     {.sliceType = 1, .frameNum = 3, .picOrderCntLsb = 6, .memoryManagementReset = true, .weightedRefs = 32}},
};

std::optional<SliceHeader> Parse(const Bytes& nal, const Case& c, bool* cutShort = nullptr) {
    ParameterSets sets;
    const Bytes sps = testing::MakeSps(c.sps), pps = testing::MakePps(c.pps);
    sets.Add(sps.data(), sps.size());
    sets.Add(pps.data(), pps.size());
    return ParseSliceHeader(nal.data(), nal.size(), sets, cutShort);
}

TEST(SliceHeader, ReadsWrittenFields) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        const auto slice = Parse(testing::MakeSlice(c.slice, c.sps, c.pps), c);
        ASSERT_TRUE(slice);
        EXPECT_EQ(slice->nalRefIdc, c.slice.nalRefIdc);
        EXPECT_EQ(slice->idr, c.slice.idr);
        EXPECT_EQ(slice->firstMbInSlice, c.slice.firstMbInSlice);
        // Types 5 to 9 repeat 0 to 4 and add that the whole picture has that type, so 7 is read as
        // 2.
        EXPECT_EQ(slice->sliceType, c.slice.sliceType % 5);
        EXPECT_EQ(slice->frameNum, c.slice.frameNum);
        EXPECT_EQ(slice->fieldPic, c.slice.fieldPic);
        EXPECT_EQ(slice->bottomField, c.slice.bottomField);
        EXPECT_EQ(slice->idrPicId, c.slice.idrPicId);
        EXPECT_EQ(slice->picOrderCntLsb, c.slice.picOrderCntLsb);
        EXPECT_EQ(slice->deltaPicOrderCntBottom, c.slice.deltaPicOrderCntBottom);
        EXPECT_EQ(slice->deltaPicOrderCnt[0], c.slice.deltaPicOrderCnt[0]);
        EXPECT_EQ(slice->deltaPicOrderCnt[1], c.slice.deltaPicOrderCnt[1]);
        EXPECT_EQ(slice->redundantPicCnt, c.slice.redundantPicCnt);
        EXPECT_EQ(slice->memoryManagementReset, c.slice.memoryManagementReset);
        EXPECT_EQ(slice->colourPlaneId, c.slice.colourPlaneId);
        EXPECT_EQ(slice->sps->picOrderCntType, c.sps.picOrderCntType);
    }
}

TEST(SliceHeader, AHeaderOfHundredsOfBytesIsReadToItsEnd) {
    const Case& c = CASES[std::size(CASES) - 1];
    const Bytes nal = testing::MakeSlice(c.slice, c.sps, c.pps);
    // Guards the test itself: a shorter header would not show that reading goes on for hundreds of
    // bytes. The reset checked below is written after all the weights, so the reader has to get
    // through them to find it.
    ASSERT_GT(nal.size(), 700u);
    const auto slice = Parse(nal, c);
    ASSERT_TRUE(slice);
    EXPECT_TRUE(slice->memoryManagementReset);
}

// Every cut that ends before the marking is refused as cut short, and none is read past.
TEST(SliceHeader, CutHeadersAreRefused) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        const Bytes nal = testing::MakeSlice(c.slice, c.sps, c.pps);
        // Dropping only one or two bytes can remove nothing but slice data and closing bits and
        // leave the header whole, so the cuts stop at three bytes dropped. They begin with an
        // empty unit.
        for (std::size_t size = 0; size + 2 < nal.size(); ++size) {
            bool cutShort = false;
            EXPECT_FALSE(Parse(Bytes(nal.begin(), nal.begin() + std::ptrdiff_t(size)), c, &cutShort)) << size;
            EXPECT_TRUE(cutShort) << size;
        }
        // Starts as true to show that a successful parse clears it.
        bool cutShort = true;
        EXPECT_TRUE(Parse(nal, c, &cutShort));
        EXPECT_FALSE(cutShort);
    }
}

TEST(SliceHeader, NeedsItsParameterSets) {
    const Case& c = CASES[0];
    ParameterSets sets;
    const Bytes nal = testing::MakeSlice(c.slice, c.sps, c.pps);
    EXPECT_FALSE(ParseSliceHeader(nal.data(), nal.size(), sets));
    const Bytes pps = testing::MakePps(c.pps);
    sets.Add(pps.data(), pps.size());
    EXPECT_FALSE(ParseSliceHeader(nal.data(), nal.size(), sets));  // its PPS names an SPS not sent
}

TEST(SliceHeader, ValuesOutOfRangeAreRefused) {
    const Case& c = CASES[0];
    // Slice type 10 is one above the highest; the 40 zero bits after it keep the unit from being
    // refused for its length instead.
    const Bytes badType = testing::NalWriter(0x65).Ue(0).Ue(10).Ue(0).Bits(0, 40).Finish();
    EXPECT_FALSE(Parse(badType, c));
    const Bytes badMarking = testing::NalWriter(0x41).Ue(0).Ue(2).Ue(0).Bits(0, 4).Bits(0, 5).Flag(true).Ue(7).Ue(0).Finish();
    bool cutShort = true;
    EXPECT_FALSE(Parse(badMarking, c, &cutShort));
    EXPECT_FALSE(cutShort);  // more bytes would not help
}

}  // namespace
}  // namespace quillon::h264
