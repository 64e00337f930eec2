/*
 * Checks the SPS and PPS parsers against real encodes, against headers written from chosen field
 * values, and against sets that are cut short or hold values out of range. The last test drives
 * the ParameterSets store through additions, a replacement and failed additions, looking up a PPS
 * by its id and then the SPS it refers to.
 */
#include "convert/h264/parameter_sets.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/convert/h264/nal_writer.h"
#include "tests/convert/h264/synthetic_headers.h"
#include "tests/fixtures/elementary_streams.h"

namespace quillon::h264 {
namespace {

using testing::Bytes;

// What x264 writes, as Debian's ffmpeg drives it for the fixture streams.
TEST(ParameterSets, ReadsTheTimingFieldsOfRealEncodes) {
    struct Case {
        const char* stream;
        std::uint32_t picOrderCntType;
        bool frameMbsOnly;
        bool mbAdaptiveFrameField;
        std::uint32_t maxNumReorderFrames;
    };
    // Order count type 2 means pictures are output in decoding order, hence no reordering. Plain
    // B-frames need one frame held back; the pyramid needs two, because a B-frame there is itself
    // a reference.
    const Case cases[] = {
        {"video.h264", 2, true, false, 0},
        {"bframes2.h264", 0, true, false, 1},
        {"bframes3-pyramid.h264", 0, true, false, 2},
        {"mbaff.h264", 0, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stream);
        const auto stream = fixtures::ReadAnnexB(std::filesystem::path(QUILLON_FIXTURE_STREAMS) / c.stream);
        const auto sps = ParseSequenceParameterSet(stream.firstSps.data(), stream.firstSps.size());
        ASSERT_TRUE(sps);
        EXPECT_EQ(sps->picOrderCntType, c.picOrderCntType);
        EXPECT_EQ(sps->frameMbsOnly, c.frameMbsOnly);
        EXPECT_EQ(sps->mbAdaptiveFrameField, c.mbAdaptiveFrameField);
        EXPECT_EQ(sps->maxNumReorderFrames, c.maxNumReorderFrames);
        // What a recording whose track header is lost takes from it: 25 fps.
        ASSERT_GT(sps->timeScale, 0u);
        // A tick lasts one field, so a frame takes two: 1 unit at a time scale of 50 gives 2 / 50
        // = 1 / 25. The assertion above stops the test before a division by zero.
        EXPECT_EQ(double(2 * sps->unitsInTick) / sps->timeScale, 1.0 / 25);
        const auto pps = ParsePictureParameterSet(stream.firstPps.data(), stream.firstPps.size());
        ASSERT_TRUE(pps);
        EXPECT_EQ(pps->spsId, sps->id);
    }
}

TEST(ParameterSets, ReadsWrittenFields) {
    testing::SpsFields fields;
    fields.profileIdc = 100;
    // 31 is the highest SPS id and 16 the largest log2MaxFrameNum, so a limit that is one too
    // strict fails here; ValuesOutOfRangeAreRefused tries the values just above.
    fields.id = 31;
    fields.log2MaxFrameNum = 16;
    fields.picOrderCntType = 1;
    fields.offsetForNonRefPic = -7;
    fields.offsetForTopToBottomField = 3;
    // The cycle length is the size of this list. The last offset is the largest a signed 32-bit
    // integer holds, and its Exp-Golomb code takes 63 bits, so the reader must cope with codes
    // longer than 32 bits.
    fields.offsetForRefFrame = {2, -5, 2147483647};
    fields.frameMbsOnly = false;
    fields.maxNumReorderFrames = 3;
    const Bytes nal = testing::MakeSps(fields);
    const auto sps = ParseSequenceParameterSet(nal.data(), nal.size());
    ASSERT_TRUE(sps);
    EXPECT_EQ(sps->id, 31u);
    EXPECT_EQ(sps->log2MaxFrameNum, 16u);
    EXPECT_EQ(sps->picOrderCntType, 1u);
    EXPECT_EQ(sps->offsetForNonRefPic, -7);
    EXPECT_EQ(sps->offsetForTopToBottomField, 3);
    ASSERT_EQ(sps->numRefFramesInPicOrderCntCycle, 3u);
    EXPECT_EQ(sps->offsetForRefFrame[1], -5);
    EXPECT_EQ(sps->offsetForRefFrame[2], 2147483647);
    EXPECT_FALSE(sps->frameMbsOnly);
    EXPECT_EQ(sps->maxNumReorderFrames, 3u);
    // No line above sets this limit: the 4 comes from what MakeSps writes, so a change in that
    // builder can fail this check.
    EXPECT_EQ(sps->maxDecFrameBuffering, 4u);

    testing::PpsFields ppsFields{.id = 200, .spsId = 31, .bottomFieldPicOrderInFramePresent = true,
                                 .numRefIdxL0DefaultActiveMinus1 = 3, .weightedPred = true,
                                 .redundantPicCntPresent = true};
    const Bytes ppsNal = testing::MakePps(ppsFields);
    const auto pps = ParsePictureParameterSet(ppsNal.data(), ppsNal.size());
    ASSERT_TRUE(pps);
    EXPECT_EQ(pps->id, 200u);
    EXPECT_EQ(pps->spsId, 31u);
    EXPECT_TRUE(pps->bottomFieldPicOrderInFramePresent);
    EXPECT_EQ(pps->numRefIdxL0DefaultActiveMinus1, 3u);
    EXPECT_TRUE(pps->weightedPred);
    EXPECT_TRUE(pps->redundantPicCntPresent);
}

// A set cut before its last needed field is refused; one cut in its VUI only
// loses the reordering limits. Nothing is read past the end either way.
TEST(ParameterSets, CutSetsAreRefusedOrLoseOnlyTheirLimits) {
    testing::SpsFields fields;
    fields.log2MaxFrameNum = 7;
    fields.maxNumReorderFrames = 2;
    const Bytes sps = testing::MakeSps(fields);
    bool parsedBefore = false;
    for (std::size_t size = 0; size < sps.size(); ++size) {
        SCOPED_TRACE(size);
        // An exact copy rather than a shorter size on the full buffer, so that a read past the cut
        // leaves the vector's storage, where a memory checker can notice it.
        const Bytes cut(sps.begin(), sps.begin() + std::ptrdiff_t(size));
        const auto parsed = ParseSequenceParameterSet(cut.data(), cut.size());
        if (!parsed) {
            // Sizes only grow, so once one prefix parses, all longer ones must parse too.
            EXPECT_FALSE(parsedBefore);
            continue;
        }
        parsedBefore = true;
        EXPECT_EQ(parsed->log2MaxFrameNum, 7u);
        EXPECT_FALSE(parsed->maxNumReorderFrames);
    }
    // Proves that the loop met at least one cut that parses, without which the checks for lost
    // limits would never have run.
    EXPECT_TRUE(parsedBefore);
    const Bytes pps = testing::MakePps({});
    // The longest cut tried lacks two bytes. A last byte can consist of trailing bits alone, and
    // without it the fields would still be complete.
    for (std::size_t size = 0; size + 1 < pps.size(); ++size)
        EXPECT_FALSE(ParsePictureParameterSet(pps.data(), size)) << size;
}

TEST(ParameterSets, ValuesOutOfRangeAreRefused) {
    // After the header come the profile, 16 bits of constraints and level, the SPS id,
    // log2MaxFrameNum less 4, and the order count type, where 3 is one past the last valid value.
    // The zero bits behind it keep the set from ending right at the bad value.
    const Bytes badPocType = testing::NalWriter(0x67).Bits(77, 8).Bits(0, 16).Ue(0).Ue(0).Ue(3).Bits(0, 32).Finish();
    EXPECT_FALSE(ParseSequenceParameterSet(badPocType.data(), badPocType.size()));
    const Bytes badSpsId = testing::NalWriter(0x67).Bits(77, 8).Bits(0, 16).Ue(32).Bits(0, 40).Finish();
    EXPECT_FALSE(ParseSequenceParameterSet(badSpsId.data(), badSpsId.size()));
    // The field is stored less 4, so 13 means 17, one above the limit of 16.
    const Bytes badFrameNum = testing::NalWriter(0x67).Bits(77, 8).Bits(0, 16).Ue(0).Ue(13).Bits(0, 40).Finish();
    EXPECT_FALSE(ParseSequenceParameterSet(badFrameNum.data(), badFrameNum.size()));
    // A scaling list step far out of range once overflowed its sum.
    const Bytes badScalingStep = testing::NalWriter(0x67).Bits(100, 8).Bits(0, 16).Ue(0).Ue(1).Ue(0).Ue(0).Flag(false)
                                     .Flag(true).Flag(true).Se(2147483647).Bits(0, 40).Finish();
    // Profile 100 makes the reader go through the chroma and depth fields to the scaling lists,
    // and the two set flags lead it into the first one. A list starts from 8, and 8 + 2147483647
    // does not fit a signed 32-bit integer.
    EXPECT_FALSE(ParseSequenceParameterSet(badScalingStep.data(), badScalingStep.size()));
    const Bytes badPpsId = testing::NalWriter(0x68).Ue(256).Bits(0, 40).Finish();
    EXPECT_FALSE(ParsePictureParameterSet(badPpsId.data(), badPpsId.size()));
}

TEST(ParameterSets, AStoreKeepsSetsByIdAndForgetsOnesThatCannotBeRead) {
    testing::SpsFields spsFields;
    spsFields.id = 3;
    const Bytes sps = testing::MakeSps(spsFields);
    const Bytes pps = testing::MakePps({.id = 9, .spsId = 3});
    ParameterSets sets;
    ASSERT_TRUE(sets.Add(sps.data(), sps.size()));
    ASSERT_TRUE(sets.Add(pps.data(), pps.size()));
    ASSERT_TRUE(sets.Pps(9));
    ASSERT_TRUE(sets.SpsOf(*sets.Pps(9)));
    EXPECT_FALSE(sets.Pps(0));

    spsFields.log2MaxFrameNum = 9;
    const Bytes changed = testing::MakeSps(spsFields);
    EXPECT_TRUE(sets.Add(changed.data(), changed.size()));
    // The PPS was not added again, so SpsOf must find the SPS by its id at the time of the call; a
    // link fixed when the PPS arrived would still give the old value.
    EXPECT_EQ(sets.SpsOf(*sets.Pps(9))->log2MaxFrameNum, 9u);

    // The id is in the fifth byte, so the set is known to be number 3 although its later fields
    // are missing. The store must drop the earlier SPS 3 instead of going on with outdated values,
    // while PPS 9 stays.
    const Bytes cutSps(changed.begin(), changed.begin() + 5);
    EXPECT_FALSE(sets.Add(cutSps.data(), cutSps.size()));
    EXPECT_FALSE(sets.SpsOf(*sets.Pps(9)));
    // Id 9 takes seven bits and fits in the one byte left after the header, while the SPS id is
    // cut. The failed addition therefore still names the PPS to forget.
    const Bytes cutPps(pps.begin(), pps.begin() + 2);
    EXPECT_FALSE(sets.Add(cutPps.data(), cutPps.size()));
    EXPECT_FALSE(sets.Pps(9));
}

}  // namespace
}  // namespace quillon::h264
