/*
 * Checks how ReadDecoderConfig splits a decoder configuration record into parameter sets, how
 * MakeAvcC writes them out again, and what size and sample aspect ratio an SPS yields. Record and
 * the first test's expected bytes both go through PutUnit, so input and expectation share one
 * length-prefixed layout. Refused records are matched by their exact error text.
 */
#include "convert/h264/decoder_config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/convert/h264/nal_writer.h"
#include "tests/convert/h264/synthetic_headers.h"

namespace quillon::h264 {
namespace {

using testing::Bytes;

// Writes the size as two bytes, high byte first, and then the unit: 260 bytes are preceded by 0x01
// 0x04. A size above 65535 would lose its upper bits.
void PutUnit(Bytes& record, const Bytes& unit) {
    record.push_back(std::uint8_t(unit.size() >> 8));
    record.push_back(std::uint8_t(unit.size()));
    record.insert(record.end(), unit.begin(), unit.end());
}

// A stored record of these sets; `tail` follows the PPS (a High profile's fields).
Bytes Record(const std::vector<Bytes>& sps, const std::vector<Bytes>& pps, const Bytes& tail = {}) {
    // The profile byte is copied from the first SPS, or is 66 when there is none, so that a record
    // without an SPS can still be built. The SPS count shares its byte with three set bits: two
    // sets give 0xE2, and at most 31 fit.
    Bytes record{1, sps.empty() ? std::uint8_t(66) : sps[0][1], 0, 30, 0xFF, std::uint8_t(0xE0 | sps.size())};
    for (const Bytes& unit : sps) PutUnit(record, unit);
    record.push_back(std::uint8_t(pps.size()));
    for (const Bytes& unit : pps) PutUnit(record, unit);
    record.insert(record.end(), tail.begin(), tail.end());
    return record;
}

Bytes Sps(std::uint8_t profile, std::uint32_t id, std::uint32_t chroma = 1, std::uint32_t lumaDepth = 0, std::uint32_t chromaDepth = 0) {
    return testing::MakeSps({.profileIdc = profile, .id = id, .chromaFormatIdc = chroma, .bitDepthLumaMinus8 = lumaDepth,
                             .bitDepthChromaMinus8 = chromaDepth});
}

// A parameter set longer than 255 bytes: what follows its fields is not read.
Bytes Padded(Bytes unit, std::size_t size) {
    unit.resize(size, 0x5A);
    return unit;
}

struct Case {
    const char* name;
    Bytes record;
    std::vector<Bytes> sps, pps;
    Bytes highProfileFields;  // expected after the PPS in the avcC
};

const Bytes SPS_MAIN = Sps(77, 0), SPS_MAIN_1 = Sps(77, 1);
const Bytes PPS_0 = testing::MakePps({.id = 0}), PPS_1 = testing::MakePps({.id = 1, .spsId = 1});
const Bytes LONG_PPS = Padded(testing::MakePps({.id = 2}), 300);
// After the id come the chroma format and the two bit depths less 8: SPS_HIGH10_422 is 4:2:2 with
// 10 bits throughout, SPS_444 is 4:4:4 with 8-bit luma and 12-bit chroma.
const Bytes SPS_HIGH = Sps(100, 0), SPS_HIGH10_422 = Sps(122, 0, 2, 2, 2), SPS_444 = Sps(244, 0, 3, 0, 4);
const Bytes SPS_EXTENSION = {0x6D, 0x00, 0x80};

// The fields after the PPS are 0xFC plus the chroma format, 0xF8 plus each depth less 8, and the
// number of SPS extensions. For SPS_444 that is 0xFC + 3 = 0xFF, 0xF8 + 0 and 0xF8 + 4 = 0xFC. In
// the last case an extension claims 9 bytes with one behind it: the record is still accepted, and
// the count is written as 0.
const Case CASES[] = {
    {"OneOfEach", Record({SPS_MAIN}, {PPS_0}), {SPS_MAIN}, {PPS_0}, {}},
    {"TwoSpsAndThreePpsOneLong", Record({SPS_MAIN, SPS_MAIN_1}, {PPS_0, PPS_1, LONG_PPS}), {SPS_MAIN, SPS_MAIN_1},
     {PPS_0, PPS_1, LONG_PPS}, {}},
    {"LongSps", Record({Padded(SPS_MAIN, 260)}, {PPS_0}), {Padded(SPS_MAIN, 260)}, {PPS_0}, {}},
    {"HighWithoutItsFieldsGetsThemFromTheSps", Record({SPS_HIGH}, {PPS_0}), {SPS_HIGH}, {PPS_0}, {0xFD, 0xF8, 0xF8, 0}},
    {"High422TenBits", Record({SPS_HIGH10_422}, {PPS_0}), {SPS_HIGH10_422}, {PPS_0}, {0xFE, 0xFA, 0xFA, 0}},
    // The record's own fields say 4:2:0; the SPS, which the decoder follows, says otherwise.
    {"High444FieldsFollowTheSps", Record({SPS_444}, {PPS_0}, {0xFD, 0xF8, 0xF8, 0}), {SPS_444}, {PPS_0},
     {0xFF, 0xF8, 0xFC, 0}},
    {"SpsExtensionsOfTheRecordAreKept", Record({SPS_HIGH}, {PPS_0}, {0xFD, 0xF8, 0xF8, 1, 0, 3, 0x6D, 0x00, 0x80}),
     {SPS_HIGH}, {PPS_0}, {0xFD, 0xF8, 0xF8, 1, 0, 3, 0x6D, 0x00, 0x80}},
    {"BrokenHighFieldsAreLeftOut", Record({SPS_HIGH}, {PPS_0}, {0xFD, 0xF8, 0xF8, 1, 0, 9, 0x6D}), {SPS_HIGH}, {PPS_0},
     {0xFD, 0xF8, 0xF8, 0}},
};

std::vector<Bytes> Copies(const std::vector<DecoderConfig::Unit>& units) {
    std::vector<Bytes> copies;
    for (const auto& unit : units) copies.emplace_back(unit.begin(), unit.end());
    return copies;
}

TEST(DecoderConfig, KeepsEveryParameterSetAndWritesTheHighProfileFieldsFromTheSps) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto config = ReadDecoderConfig(c.record, error);
        ASSERT_TRUE(config) << error;
        EXPECT_EQ(Copies(config->sps), c.sps);
        EXPECT_EQ(Copies(config->pps), c.pps);

        // Profile, compatibility and level are expected from the first SPS and not from the
        // record's header, where Record writes 0 and 30 whatever the SPS holds.
        Bytes expected{1, c.sps[0][1], c.sps[0][2], c.sps[0][3], 0xFF, std::uint8_t(0xE0 | c.sps.size())};
        for (const Bytes& unit : c.sps) PutUnit(expected, unit);
        expected.push_back(std::uint8_t(c.pps.size()));
        for (const Bytes& unit : c.pps) PutUnit(expected, unit);
        expected.insert(expected.end(), c.highProfileFields.begin(), c.highProfileFields.end());
        EXPECT_EQ(MakeAvcC(*config), expected);
    }
}

TEST(DecoderConfig, ARecordThatDoesNotHoldTogetherIsRefusedWithItsReason) {
    const Bytes whole = Record({SPS_MAIN, SPS_MAIN_1}, {PPS_0, LONG_PPS});
    // Tries each proper prefix, from nothing to one byte short. A missing count byte must read as
    // a cut record, not as a count of zero, which has its own message below.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        std::string error;
        EXPECT_FALSE(ReadDecoderConfig({whole.data(), size}, error)) << size;
        EXPECT_EQ(error, "the decoder configuration record is cut short") << size;
    }
    struct Broken {
        Bytes record;
        const char* error;
    };
    // The lengths in these records agree with the bytes behind them, so the refusals come from a
    // zero count or an SPS that does not parse, not from a short record.
    const Broken broken[] = {
        {Record({}, {PPS_0}), "the decoder configuration record holds no SPS"},
        {Record({SPS_MAIN}, {}), "the decoder configuration record holds no PPS"},
        {Record({Bytes(SPS_MAIN.begin(), SPS_MAIN.begin() + 5)}, {PPS_0}),
         "the SPS of the decoder configuration record cannot be read"},
        {Record({PPS_0}, {PPS_0}), "the SPS of the decoder configuration record cannot be read"},
    };
    for (const Broken& b : broken) {
        std::string error;
        EXPECT_FALSE(ReadDecoderConfig(b.record, error));
        EXPECT_EQ(error, b.error);
    }
}

TEST(DecoderConfig, TheFirstSpsGivesTheShownSizeAndSampleAspectRatio) {
    struct SizeCase {
        const char* name;
        testing::SpsFields sps;
        std::uint32_t width, height, sarWidth, sarHeight;
    };
    // Crop values are left, right, top, bottom, in units that depend on the chroma format and
    // interlacing. Cropped420 is 23 * 16 = 368 lines less 4 * 2, so 360. With interlaced 4:2:0 the
    // vertical unit is 4: 576 - 2 * 4 = 568, and 720 - 2 * 2 = 716 across. In 4:4:4 the unit is 1.
    // A crop of 80 * 2 = 160 columns leaves nothing, and both dimensions become 0. A reserved
    // aspect ratio or one with a zero term reads as 0 by 0, yet the set still parses.
    const SizeCase cases[] = {
        {"Plain", {}, 160, 128, 0, 0},
        {"Cropped420", {.widthInMbs = 40, .heightInMbs = 23, .crop = std::array<std::uint32_t, 4>{0, 0, 0, 4}}, 640, 360, 0, 0},
        {"CroppedInterlaced", {.frameMbsOnly = false, .widthInMbs = 45, .heightInMbs = 36,
                               .crop = std::array<std::uint32_t, 4>{1, 1, 0, 2}}, 716, 568, 0, 0},
        {"Cropped444", {.profileIdc = 244, .chromaFormatIdc = 3, .crop = std::array<std::uint32_t, 4>{1, 2, 3, 4}}, 157, 121, 0, 0},
        {"TableAspectRatio", {.aspectRatioIdc = 14}, 160, 128, 4, 3},
        {"ExtendedAspectRatio", {.aspectRatioIdc = 255, .sarWidth = 64, .sarHeight = 45}, 160, 128, 64, 45},
        {"ReservedAspectRatio", {.aspectRatioIdc = 17}, 160, 128, 0, 0},
        {"ZeroAspectRatioTerm", {.aspectRatioIdc = 255, .sarWidth = 0, .sarHeight = 45}, 160, 128, 0, 0},
        {"CropSwallowsThePicture", {.crop = std::array<std::uint32_t, 4>{40, 40, 0, 0}}, 0, 0, 0, 0},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both temporaries live until this full expression ends, so the pointer stays valid during
        // the parse. The size comes from a second build of the same fields, which must give the
        // same bytes.
        const auto sps = ParseSequenceParameterSet(testing::MakeSps(c.sps).data(), testing::MakeSps(c.sps).size());
        ASSERT_TRUE(sps);
        EXPECT_EQ(sps->width, c.width);
        EXPECT_EQ(sps->height, c.height);
        EXPECT_EQ(sps->sarWidth, c.sarWidth);
        EXPECT_EQ(sps->sarHeight, c.sarHeight);
    }
}

}  // namespace
}  // namespace quillon::h264
