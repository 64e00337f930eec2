/*
 * Feeds synthetic NAL units one by one to a PictureSampler and compares the samples it cuts with a
 * table. A case lists its units, the expected samples and the SPS in force; MakeUnit turns a unit
 * into bytes, writing slices with the same SPS and a chosen PPS. Add can return a sample that the
 * new unit has shown to be complete, and Finish returns what is still open, so the results are
 * gathered in call order before they are compared.
 */
#include "convert/h264/picture_sampler.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/convert/h264/synthetic_headers.h"

namespace quillon::h264 {
namespace {

using testing::Bytes;
using testing::SliceFields;

// A NAL unit of a case: a slice with these fields, or another kind.
enum class Kind { Slice, Delimiter, Prefix, Extension, RecoveryPointSei, OtherSei };
// The slice fields shape the bytes for Kind::Slice only; the other kinds leave them at their
// defaults.
struct Unit {
    Kind kind = Kind::Slice;
    SliceFields slice;
    // Id 7 in a case names a PPS the sampler never receives. The header then cannot be read in
    // full, and the expected samples split only where the first macroblock is 0 again, with no
    // order.
    std::uint32_t ppsId = 0;
};

Unit Aud() { return {Kind::Delimiter, {}, 0}; }
Unit Prefix() { return {Kind::Prefix, {}, 0}; }
Unit Extension() { return {Kind::Extension, {}, 0}; }
Unit Sei(bool recoveryPoint) { return {recoveryPoint ? Kind::RecoveryPointSei : Kind::OtherSei, {}, 0}; }
Unit Slice(SliceFields fields, std::uint32_t ppsId = 0) { return {Kind::Slice, fields, ppsId}; }

SliceFields Idr(char structure = 'F', std::uint32_t lsb = 0) {
    return {.nalRefIdc = 3, .idr = true, .sliceType = 2, .fieldPic = structure != 'F', .bottomField = structure == 'B',
            .picOrderCntLsb = lsb};
}
// A nalRefIdc of 0 makes a non-reference field, which must not pair with a reference field even
// when parity and frameNum would allow it.
SliceFields Field(char structure, std::uint32_t frameNum, std::uint32_t lsb, std::uint8_t nalRefIdc = 2) {
    return {.nalRefIdc = nalRefIdc, .frameNum = frameNum, .fieldPic = true, .bottomField = structure == 'B',
            .picOrderCntLsb = lsb};
}
// Slices at 20, 0 and 40 with equal headers stay one picture, so a lower firstMb alone starts
// nothing new. A second slice at 0 with the same header does, as in RepeatedPictureIsTwoSamples,
// unless it is marked redundant.
SliceFields Frame(std::uint32_t frameNum, std::uint32_t lsb, std::uint32_t firstMb = 0) {
    return {.firstMbInSlice = firstMb, .frameNum = frameNum, .picOrderCntLsb = lsb};
}
// Works on its own copy, so a case can change one header field and leave the others as the helper
// set them.
SliceFields With(SliceFields fields, auto change) {
    change(fields);
    return fields;
}
// Each colour plane counts its macroblocks from 0, so slices at 0 in planes 0, 2 and 1 belong to
// one picture. A second slice at 0 in plane 1 opens the next.
SliceFields Plane(SliceFields fields, std::uint32_t colourPlaneId, std::uint32_t firstMb = 0) {
    fields.colourPlaneId = colourPlaneId;
    fields.firstMbInSlice = firstMb;
    return fields;
}
SliceFields Reset(SliceFields fields) {
    fields.memoryManagementReset = true;
    return fields;
}

struct Expected {
    // Delimiters, SEI and prefix units count with the picture they precede, extension slices with
    // the one they follow. Units the test itself sends ahead of a case are not included here.
    std::size_t nalUnits;
    // 2 for a frame or a pair of fields, 1 for a field without a partner.
    unsigned fields;
    // Set by an IDR picture, or by a recovery point SEI ahead of a picture; if the SEI comes
    // before the first field, the whole pair is marked. A memory reset starts a sequence but does
    // not set this.
    bool randomAccessPoint;
    // Counted within the current sequence. In MemoryResetStartsASequence the frame with lsb 8 and
    // a reset gets 0, and the next one, with lsb 2, gets 2. It is empty when a slice cannot be
    // read or the sample has no picture.
    std::optional<std::int64_t> order;
    bool startsSequence = false;
    bool trailing = false;
};
// Units left after the last picture form a sample of their own, without an order; its field count
// is nevertheless expected to be 2. A field still waiting for its partner takes such units into
// its own sample instead.
const Expected TRAILING_UNIT = {1, 2, false, std::nullopt, false, true};

// Slices can be coded as fields only when frameMbsOnly is false. Frames remain possible, so one
// SPS serves cases that mix both.
testing::SpsFields InterlacedSps() {
    testing::SpsFields sps;
    sps.frameMbsOnly = false;
    return sps;
}
// The separate plane flag exists only for chroma format 3 in the high profiles, so the three
// settings belong together.
testing::SpsFields SeparateColourPlanesSps() {
    testing::SpsFields sps;
    sps.profileIdc = 244;
    sps.chromaFormatIdc = 3;
    sps.separateColourPlane = true;
    return sps;
}

struct Case {
    const char* name;
    std::vector<Unit> units;
    std::vector<Expected> samples;
    testing::SpsFields sps = InterlacedSps();
};

// Two fields share a sample when their parities differ, their frameNum agrees and both or neither
// are references, even across a delimiter: a top IDR field, a bottom field and their two
// delimiters give 4 units. The pair takes the lower order of the two, so 1 and 0 give 0. A second
// field that is itself an IDR or carries a memory reset stands alone. After a reset in the first
// field its frameNum counts as 0, so a bottom field with 0 joins it and one with 1 does not.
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
    {"MemoryResetInAFirstFieldPairsWithFrameNumZero",
     {Slice(Idr()), Slice(Reset(Field('T', 1, 4))), Slice(Field('B', 0, 1)), Slice(Field('T', 1, 4))},
     {{1, 2, true, 0, true}, {2, 2, false, 0, true}, {1, 1, false, 4}}},
    {"MemoryResetInAFirstFieldLeavesItsOwnFrameNumApart",
     {Slice(Idr()), Slice(Reset(Field('T', 1, 4))), Slice(Field('B', 1, 1))},
     {{1, 2, true, 0, true}, {1, 1, false, 0, true}, {1, 1, false, 1}}},
    {"PrefixUnitsGoWithTheSlicesTheyPrecede",
     {Aud(), Prefix(), Slice(Idr()), Prefix(), Slice(With(Idr(), [](auto& s) { s.firstMbInSlice = 10; })), Prefix(),
      Slice(Frame(1, 4)), Prefix(), Slice(Frame(1, 4, 30)), Prefix(), Prefix(), Slice(Frame(2, 8))},
     {{5, 2, true, 0, true}, {4, 2, false, 4}, {3, 2, false, 8}}},
    {"ExtensionSlicesStayInTheirAccessUnit",
     {Slice(Idr()), Extension(), Extension(), Aud(), Slice(Frame(1, 4)), Extension(), Slice(Frame(2, 8)), Extension()},
     {{3, 2, true, 0, true}, {3, 2, false, 4}, {2, 2, false, 8}}},
    {"RecoveryPointOpensARandomAccessPoint",
     {Sei(true), Slice(Frame(0, 0)), Slice(Frame(1, 4)), Sei(false), Slice(Frame(2, 8)), Sei(true), Slice(Frame(3, 12))},
     {{2, 2, true, 0}, {1, 2, false, 4}, {2, 2, false, 8}, {2, 2, true, 12}}},
    {"RecoveryPointBeforeAFieldPairMarksThePair",
     {Sei(true), Slice(Field('T', 0, 0)), Slice(Field('B', 0, 1)), Slice(Field('T', 1, 4))},
     {{3, 2, true, 0}, {1, 1, false, 4}}},
    {"NalUnitsAfterTheLastPictureTrailIt", {Slice(Idr()), Slice(Frame(1, 4)), Aud()},
     {{1, 2, true, 0, true}, {1, 2, false, 4}, TRAILING_UNIT}},
    {"ARecoveryPointAtTheEndTrails", {Slice(Idr()), Sei(true)}, {{1, 2, true, 0, true}, TRAILING_UNIT}},
    {"ColourPlanesAreOnePicture",
     {Slice(Plane(Idr(), 0)), Slice(Plane(Idr(), 1)), Slice(Plane(Idr(), 2)), Slice(Plane(Idr(), 0, 40)),
      Slice(Plane(Frame(1, 4), 0)), Slice(Plane(Frame(1, 4), 2)), Slice(Plane(Frame(1, 4), 1)),
      Slice(Plane(Frame(1, 4), 1, 40)), Slice(Plane(Frame(1, 4), 1))},
     {{4, 2, true, 0, true}, {4, 2, false, 4}, {1, 2, false, 4}},
     SeparateColourPlanesSps()},
};

// A slice header's layout depends on both sets, for example on the width of frameNum or the
// presence of redundantPicCnt, so slices must be written with the sets the sampler will read them
// by.
Bytes MakeUnit(const Unit& unit, const testing::SpsFields& sps, const testing::PpsFields& pps) {
    switch (unit.kind) {
        case Kind::Slice: return testing::MakeSlice(unit.slice, sps, pps);
        case Kind::Delimiter: return testing::MakeAccessUnitDelimiter();
        case Kind::Prefix: return testing::MakePrefixNalUnit(false);
        case Kind::Extension: return testing::MakeSliceExtension();
        case Kind::RecoveryPointSei: return testing::MakeSei(true);
        case Kind::OtherSei: return testing::MakeSei(false);
    }
    return {};
}

TEST(PictureSampler, CutsSamplesOfAccessUnitsAndFieldPairs) {
    const testing::PpsFields pps{.id = 0};
    const testing::PpsFields redundantPps{.id = 1, .redundantPicCntPresent = true};
    const Bytes secondPps = testing::MakePps(redundantPps);
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        // A new sampler for each case, because open pictures and stored sets carry over from one
        // Add to the next. PPS 0 reaches it through the configuration and PPS 1 through Add, which
        // covers both routes.
        PictureSampler sampler(testing::ReadConfig(testing::MakeDecoderConfig(testing::MakeSps(c.sps), testing::MakePps(pps))));
        sampler.Add(secondPps.data(), secondPps.size());
        // This unit and the PPS before it count in the first sample. In FramesOfSeveralSlices that
        // makes 5: these two, the delimiter and two slices.
        std::vector<std::optional<PictureSample>> cuts{sampler.Add(secondPps.data(), 0)};  // an empty unit
        for (const Unit& unit : c.units) {
            // PPS 0 and 1 are sent; any other id makes a slice that cannot be read.
            const testing::PpsFields& slicePps = unit.ppsId == 1 ? redundantPps : unit.ppsId == 0 ? pps : testing::PpsFields{.id = unit.ppsId};
            const Bytes nal = MakeUnit(unit, c.sps, slicePps);
            cuts.push_back(sampler.Add(nal.data(), nal.size()));
        }
        // Must come after the last unit: no later unit is left to show that the open sample is
        // complete.
        cuts.push_back(sampler.Finish());
        std::vector<PictureSample> samples;
        for (auto& cut : cuts)
            if (cut) samples.push_back(*cut);
        // Guards the indexing below. A mismatch ends the whole test, so the cases after it do not
        // run.
        ASSERT_EQ(samples.size(), c.samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i) {
            SCOPED_TRACE(i);
            // The two parameter sets and the empty unit go with the first sample.
            EXPECT_EQ(samples[i].nalUnits, c.samples[i].nalUnits + (i == 0 ? 2 : 0));
            EXPECT_EQ(samples[i].fields, c.samples[i].fields);
            EXPECT_EQ(samples[i].randomAccessPoint, c.samples[i].randomAccessPoint);
            EXPECT_EQ(samples[i].order, c.samples[i].order);
            EXPECT_EQ(samples[i].startsSequence, c.samples[i].startsSequence);
            EXPECT_EQ(samples[i].trailing, c.samples[i].trailing);
        }
    }
}

}  // namespace
}  // namespace quillon::h264
