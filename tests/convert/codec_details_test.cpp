// The codec facts bhdinfo shows, read from stored configurations.
#include <gtest/gtest.h>

#include <vector>

#include "convert/inspect/codec_details.h"

namespace quillon {
namespace {

TEST(CodecDetails, AudioSpecificConfigs) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> config;
        bool readable;
        AacDetails expected;
    };
    // The bits run object type (5), rate index (4), channel configuration (4): 0x12 0x08 is 00010
    // 0100 0001 000, so type 2, index 4 for 44100 Hz and one channel. In 0x16 0x88 the index is
    // 13, which has no rate, and the single byte 0x12 ends inside the index.
    const Case cases[] = {
        {"LC 44.1 kHz mono", {0x12, 0x08}, true, {2, 44100, 1}},
        {"LC 48 kHz stereo", {0x11, 0x90}, true, {2, 48000, 2}},
        {"HE-AAC 24 kHz stereo", {0x2B, 0x10}, true, {5, 24000, 2}},
        {"channel configuration 7 is eight channels", {0x11, 0xB8}, true, {2, 48000, 8}},
        // Object type 31 escapes to 32 + six more bits; rate index 15 gives the rate in 24 bits.
        {"escaped object type, explicit rate", {0xF8, 0x3E, 0x00, 0xFA, 0x00, 0x20}, true, {33, 32000, 1}},
        {"reserved rate index", {0x16, 0x88}, false, {}},
        {"cut short", {0x12}, false, {}},
        {"empty", {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AacDetails details;
        ASSERT_EQ(ReadAudioSpecificConfig(c.config.data(), c.config.size(), details), c.readable);
        // The fields are compared only after a successful read; for a refused configuration the
        // return value is the whole result.
        if (!c.readable) continue;
        EXPECT_EQ(details.objectType, c.expected.objectType);
        EXPECT_EQ(details.sampleRate, c.expected.sampleRate);
        EXPECT_EQ(details.channels, c.expected.channels);
    }
    EXPECT_EQ(AacObjectTypeName(2), "AAC LC");
    EXPECT_EQ(AacObjectTypeName(42), "object type 42");
}

TEST(CodecDetails, AvcProfileAndLevelFromTheStoredSps) {
    struct Case {
        std::uint8_t profile, compatibility, level;
        const char* profileName;
        const char* levelName;
    };
    // Bit 0x40 of the compatibility byte turns profile 66 into Constrained Baseline. Bit 0x10
    // turns level 11 into 1b for profiles 66 and 77, while profile 100 keeps 1.1. The other levels
    // are the number divided by ten, 30 giving 3.0, and profile 83 is named by its number.
    const Case cases[] = {
        {66, 0xC0, 30, "Constrained Baseline", "3.0"},
        {66, 0x80, 11, "Baseline", "1.1"},
        {66, 0x50, 11, "Constrained Baseline", "1b"},
        {77, 0x10, 11, "Main", "1b"},
        {100, 0x10, 11, "High", "1.1"},  // 1b is written otherwise in the High profiles
        {100, 0x00, 41, "High", "4.1"},
        {83, 0x00, 51, "profile 83", "5.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profileName);
        // A decoder configuration record as recorders store it: six header bytes, the SPS length, the SPS.
        const std::vector<std::uint8_t> record{1, c.profile, c.compatibility, c.level, 0xFF, 0xE1, 0, 4,
                                               0x67, c.profile, c.compatibility, c.level};
        AvcDetails details;
        ASSERT_TRUE(ReadAvcDetails(record.data(), record.size(), details));
        EXPECT_EQ(AvcProfileName(details), c.profileName);
        EXPECT_EQ(AvcLevelName(details), c.levelName);
    }
    // The SPS length says 10 but only three bytes follow, so the read must fail instead of running
    // past the end.
    const std::vector<std::uint8_t> cut{1, 100, 0, 41, 0xFF, 0xE1, 0, 10, 0x67, 100, 0};
    AvcDetails details;
    EXPECT_FALSE(ReadAvcDetails(cut.data(), cut.size(), details));
}

}  // namespace
}  // namespace quillon
