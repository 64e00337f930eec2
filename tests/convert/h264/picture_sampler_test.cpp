/*
 * Feeds NAL units one at a time to a PictureSampler and checks where it cuts them into samples,
 * each a frame, a pair of fields or a field alone. Add may hand back a completed sample and Finish
 * gives what is left, so the test gathers both in one list. Rows describe slices by their header
 * fields, which MakeSlice turns into bytes using the same parameter sets that the sampler was
 * given. Each sample is then compared by unit count, fields, sync, order and sequence start.
 */
#include "convert/h264/picture_sampler.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/convert/h264/synthetic_headers.h"

namespace quillon::h264 {
namespace {

using testing::Bytes;
using testing::SliceFields;

// A NAL unit of a case: a delimiter, or a slice with these fields.
struct Unit {
    bool delimiter = false;
    SliceFields slice;
    std::uint32_t ppsId = 0;
};

Unit Aud() { return {true, {}, 0}; }
Unit Slice(SliceFields fields, std::uint32_t ppsId = 0) { return {false, fields, ppsId}; }

SliceFields Idr(char structure = 'F', std::uint32_t lsb = 0) {
    return {.nalRefIdc = 3, .idr = true, .sliceType = 2, .fieldPic = structure != 'F', .bottomField = structure == 'B',
            .picOrderCntLsb = lsb};
}
// The default nalRefIdc of 2 differs from the 3 in Idr on purpose of the pairing rows: two
// reference fields may pair although their values differ, and only a zero against a non-zero value
// keeps them apart.
SliceFields Field(char structure, std::uint32_t frameNum, std::uint32_t lsb, std::uint8_t nalRefIdc = 2) {
    return {.nalRefIdc = nalRefIdc, .frameNum = frameNum, .fieldPic = true, .bottomField = structure == 'B',
            .picOrderCntLsb = lsb};
}
SliceFields Frame(std::uint32_t frameNum, std::uint32_t lsb, std::uint32_t firstMb = 0) {
    return {.firstMbInSlice = firstMb, .frameNum = frameNum, .picOrderCntLsb = lsb};
}
// Takes the fields by value, so a row can alter a copy in place without touching what the helpers
// return.
SliceFields With(SliceFields fields, auto change) {
    change(fields);
    return fields;
}

struct Expected {
    // Counts only the units listed in the row; the test adds the two it sends beforehand to the
    // first sample.
    std::size_t nalUnits;
    unsigned fields;
    bool sync;
    // Empty when the slices could not be read, as for those that name a picture parameter set
    // never sent.
    std::optional<std::int64_t> order;
    bool startsSequence = false;
};

struct Case {
    const char* name;
    std::vector<Unit> units;
    std::vector<Expected> samples;
};

// A pair takes the lower count of its fields, so BottomFieldFirst with 1 and 0 gives order 0.
// Macroblock 0 does not by itself begin a picture: slices at 20, 0 and 40 with equal headers stay
// together, while two slices both at 0 are two pictures. Slices that cannot be read have only that
// address to go by, so 0, 9, 0 is cut before the second 0. A second field that is an IDR or resets
// memory gets a sample of its own, which also starts a sequence.
const Case CASES[] = {
    {"FramesOfSeveralSlices",
     {Aud(), Slice(Idr()), Slice(With(Idr(), [](auto& s) { s.firstMbInSlice = 10; })), Aud(), Slice(Frame(1, 4)),
      Slice(Frame(1, 4, 30))},
     {{3, 2, true, 0, true}, {3, 2, false, 4}}},
    {"FieldPairsOneSampleEach",
     {Aud(), Slice(Idr('T')), Aud(), Slice(Field('B', 0, 1)), Aud(), Slice(Field('T', 1, 4)), Slice(Field('B', 1, 5))},
     {{4, 2, true, 0, true}, {3, 2, false, 4}}},
    {"BottomFieldFirst", {Slice(Idr('B', 1)), Slice(Field('T', 0, 0))}, {{2, 2, true, 0, true}}},
    {"FieldAloneThenFrame", {Aud(), Slice(Idr('T')), Aud(), Slice(Frame(1, 4))}, {{2, 1, true, 0, true}, {2, 2, false, 4}}},
    {"FieldsOfOneParityStayApart",
     {Slice(Idr('T')), Slice(Field('T', 1, 4)), Slice(Field('T', 1, 6))},
     {{1, 1, true, 0, true}, {1, 1, false, 4}, {1, 1, false, 6}}},
    {"FieldsOfTwoFramesStayApart", {Slice(Idr('T')), Slice(Field('B', 1, 1))}, {{1, 1, true, 0, true}, {1, 1, false, 1}}},
    {"ReferenceAndNonReferenceFieldsStayApart",
     {Slice(Idr()), Slice(Field('T', 1, 4)), Slice(Field('B', 1, 5, 0))},
     {{1, 2, true, 0, true}, {1, 1, false, 4}, {1, 1, false, 5}}},
    {"SecondIdrFieldStartsOver",
     {Slice(Idr('T')), Slice(With(Idr('B', 1), [](auto& s) { s.idrPicId = 1; }))},
     {{1, 1, true, 0, true}, {1, 1, true, 1, true}}},
    {"SecondFieldWithMemoryResetStaysApart",
     {Slice(Idr()), Slice(Field('T', 1, 4)), Slice(With(Field('B', 1, 5), [](auto& s) { s.memoryManagementReset = true; }))},
     {{1, 2, true, 0, true}, {1, 1, false, 4}, {1, 1, false, 0, true}}},
    {"NonReferenceFieldPair",
     {Slice(Idr()), Slice(Field('T', 1, 4, 0)), Slice(Field('B', 1, 5, 0))}, {{1, 2, true, 0, true}, {2, 2, false, 4}}},
    {"FieldAloneAtTheEndKeepsWhatFollows", {Slice(Idr()), Slice(Field('T', 1, 4)), Aud()},
     {{1, 2, true, 0, true}, {2, 1, false, 4}}},
    {"RepeatedPictureIsTwoSamples", {Slice(Frame(1, 4)), Slice(Frame(1, 4))}, {{1, 2, false, 4}, {1, 2, false, 4}}},
    {"SlicesInAnyOrderStayOnePicture",
     {Slice(Frame(1, 4, 20)), Slice(Frame(1, 4, 0)), Slice(Frame(1, 4, 40)), Slice(Frame(2, 8, 20))},
     {{3, 2, false, 4}, {1, 2, false, 8}}},
    {"RedundantSliceStaysWithItsPicture",
     {Slice(Frame(1, 4), 1), Slice(With(Frame(1, 4), [](auto& s) { s.redundantPicCnt = 1; }), 1), Slice(Frame(2, 8), 1)},
     {{2, 2, false, 4}, {1, 2, false, 8}}},
    {"NewPictureByEachHeaderField",
     {Slice(Frame(1, 4)), Slice(Frame(1, 6, 9)), Slice(With(Frame(1, 6, 9), [](auto& s) { s.nalRefIdc = 0; })),
      Slice(Frame(2, 6, 9)), Slice(Frame(2, 6, 9), 1)},
     {{1, 2, false, 4}, {1, 2, false, 6}, {1, 2, false, 6}, {1, 2, false, 6}, {1, 2, false, 6}}},
    {"UnreadableSlicesAreSplitByTheirFirstMacroblock",
     {Slice(Frame(1, 4), 7), Slice(Frame(1, 4, 9), 7), Slice(Frame(1, 4), 7)},
     {{2, 2, false, std::nullopt}, {1, 2, false, std::nullopt}}},
    {"MemoryResetStartsASequence",
     {Slice(Idr()), Slice(With(Frame(1, 8), [](auto& s) { s.memoryManagementReset = true; })), Slice(Frame(1, 2))},
     {{1, 2, true, 0, true}, {1, 2, false, 0, true}, {1, 2, false, 2}}},
};

TEST(PictureSampler, CutsSamplesOfPicturesAndFieldPairs) {
    testing::SpsFields sps;
    // Slice headers carry the field flags only when the sequence allows more than frames, so the
    // field rows depend on this.
    sps.frameMbsOnly = false;
    const testing::PpsFields pps{.id = 0};
    const testing::PpsFields redundantPps{.id = 1, .redundantPicCntPresent = true};
    const Bytes config = testing::MakeDecoderConfig(testing::MakeSps(sps), testing::MakePps(pps));
    const Bytes secondPps = testing::MakePps(redundantPps);
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        PictureSampler sampler(config.data(), config.size());
        // Set 1 is not in the decoder config and has to arrive as a unit of the stream. The result
        // is dropped, as no picture has been added yet that could be complete.
        sampler.Add(secondPps.data(), secondPps.size());
        // The pointer is valid but the size is 0. The unit must still be counted, so that nalUnits
        // adds up to the number of units fed in.
        std::vector<std::optional<PictureSample>> cuts{sampler.Add(secondPps.data(), 0)};  // an empty unit
        for (const Unit& unit : c.units) {
            // PPS 0 and 1 are sent; any other id makes a slice that cannot be read.
            const testing::PpsFields& slicePps = unit.ppsId == 1 ? redundantPps : unit.ppsId == 0 ? pps : testing::PpsFields{.id = unit.ppsId};
            // The slice must be written with the same sets that the sampler holds, since they
            // decide which header fields exist and how wide they are.
            const Bytes nal = unit.delimiter ? testing::MakeAccessUnitDelimiter() : testing::MakeSlice(unit.slice, sps, slicePps);
            cuts.push_back(sampler.Add(nal.data(), nal.size()));
        }
        // The last picture has no later unit to show that it is complete, so it comes out here.
        cuts.push_back(sampler.Finish());
        std::vector<PictureSample> samples;
        for (auto& cut : cuts)
            if (cut) samples.push_back(*cut);
        // Fatal, because the loop below indexes both lists with the same position.
        ASSERT_EQ(samples.size(), c.samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i) {
            SCOPED_TRACE(i);
            // The two parameter sets and the empty unit go with the first sample.
            EXPECT_EQ(samples[i].nalUnits, c.samples[i].nalUnits + (i == 0 ? 2 : 0));
            EXPECT_EQ(samples[i].fields, c.samples[i].fields);
            EXPECT_EQ(samples[i].sync, c.samples[i].sync);
            EXPECT_EQ(samples[i].order, c.samples[i].order);
            EXPECT_EQ(samples[i].startsSequence, c.samples[i].startsSequence);
        }
    }
}

}  // namespace
}  // namespace quillon::h264
