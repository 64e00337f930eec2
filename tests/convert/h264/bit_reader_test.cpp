/*
 * Feeds short byte arrays to a fresh BitReader and compares both the values read and the Ok state
 * left at the end. Each table row carries a lambda that makes its reads in order, so one test body
 * covers fixed-width, flag, unsigned and signed Exp-Golomb reads. In the failing rows, the read
 * that cannot be completed yields 0 and Ok ends up false.
 */
#include "convert/h264/bit_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace quillon::h264 {
namespace {

struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    // The lambdas list their reads inside braces, where C++ guarantees left-to-right evaluation,
    // so the values line up with the order of the bits.
    std::function<std::vector<std::int64_t>(BitReader&)> read;
    std::vector<std::int64_t> expected;
    bool ok;
};

// LargestUnsignedCode has 31 zeros, a one and 31 more ones: the code is 4294967295 and the value
// one less, 4294967294. Read as signed, that even value is halved and negated to -2147483647. A 03
// byte is dropped only after two zero bytes, so 00 03 reads as 0x0003.
const Case CASES[] = {
    {"UnsignedCodes", {0b1'010'011'0, 0b0100'0010, 0b1000'0000},
     [](BitReader& r) { return std::vector<std::int64_t>{r.UnsignedExpGolomb(), r.UnsignedExpGolomb(), r.UnsignedExpGolomb(),
                                                          r.UnsignedExpGolomb(), r.UnsignedExpGolomb()}; },
     {0, 1, 2, 3, 4}, true},
    {"SignedCodes", {0b010'011'00, 0b100'00101, 0b1000'0000},
     [](BitReader& r) { return std::vector<std::int64_t>{r.SignedExpGolomb(), r.SignedExpGolomb(), r.SignedExpGolomb(),
                                                          r.SignedExpGolomb()}; },
     {1, -1, 2, -2}, true},
    {"FixedWidthAcrossBytes", {0xAB, 0xCD, 0xEF},
     [](BitReader& r) { return std::vector<std::int64_t>{r.Bits(4), r.Bits(12), r.Bits(8)}; }, {0xA, 0xBCD, 0xEF}, true},
    {"EmulationPreventionByteSkipped", {0x00, 0x00, 0x03, 0x01, 0xFF},
     [](BitReader& r) { return std::vector<std::int64_t>{r.Bits(32)}; }, {0x000001FF}, true},
    {"ThreeAfterOneZeroIsData", {0x00, 0x03, 0x00, 0x00, 0x03, 0x00},
     [](BitReader& r) { return std::vector<std::int64_t>{r.Bits(16), r.Bits(24)}; }, {0x0003, 0x000000}, true},
    {"LargestUnsignedCode", {0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFE},
     [](BitReader& r) { return std::vector<std::int64_t>{r.UnsignedExpGolomb()}; }, {0xFFFFFFFEll}, true},
    {"LargestSignedCodeIsNegative", {0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFE},
     [](BitReader& r) { return std::vector<std::int64_t>{r.SignedExpGolomb()}; }, {-2147483647ll}, true},
    {"ThirtyTwoLeadingZerosFail", {0, 0, 0, 0, 0x80},
     [](BitReader& r) { return std::vector<std::int64_t>{r.UnsignedExpGolomb()}; }, {0}, false},
    {"CodeCutShortFails", {0b0000'0001},
     [](BitReader& r) { return std::vector<std::int64_t>{r.UnsignedExpGolomb()}; }, {0}, false},
    {"ReadingPastTheEndFails", {0xFF},
     [](BitReader& r) { return std::vector<std::int64_t>{r.Bits(8), r.Bits(1)}; }, {0xFF, 0}, false},
    {"EmptyPayloadFails", {}, [](BitReader& r) { return std::vector<std::int64_t>{r.Flag()}; }, {0}, false},
    {"ValueAboveItsRangeFails", {0b0001'0000},  // ue 7
     [](BitReader& r) { return std::vector<std::int64_t>{r.UnsignedExpGolomb(6)}; }, {0}, false},
    {"ValueAtItsRangeReads", {0b0001'0000},
     [](BitReader& r) { return std::vector<std::int64_t>{r.UnsignedExpGolomb(7)}; }, {7}, true},
};

TEST(BitReader, ReadsEachCase) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        BitReader reader(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(c.read(reader), c.expected);
        // The values alone cannot show a failure, because a failed read returns 0, which is also a
        // valid result.
        EXPECT_EQ(reader.Ok(), c.ok);
    }
}

}  // namespace
}  // namespace quillon::h264
