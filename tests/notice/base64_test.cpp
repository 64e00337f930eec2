#include "notice/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillon {
namespace {

struct DecodeCase {
    const char* name;
    std::string text;
    int result;
    std::string bytes;  // when result is 0

    friend void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }
};

class Base64DecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(Base64DecodeTest, DecodesOrRejects) {
    const DecodeCase& c = GetParam();
    std::vector<std::uint8_t> out(64, 0xEE);
    std::size_t length = out.size();
    ASSERT_EQ(Base64Decode(out.data(), &length, c.text.data(), c.text.size()), c.result);
    if (c.result == 0) {
        EXPECT_EQ(std::string(out.begin(), out.begin() + static_cast<long>(length)), c.bytes);
    } else {
        EXPECT_EQ(length, out.size()) << "the length is left alone on an invalid text";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Base64DecodeTest,
    testing::Values(
        DecodeCase{"FullGroup", "QUJD", 0, "ABC"},
        DecodeCase{"OnePad", "QUI=", 0, "AB"},
        DecodeCase{"TwoPads", "QQ==", 0, "A"},
        DecodeCase{"TwoGroups", "QUJDRA==", 0, "ABCD"},
        DecodeCase{"HighBits", "/+8A", 0, std::string("\xff\xef\x00", 3)},
        DecodeCase{"CrLfBreaks", "QU\r\nJD\r\nRA==", 0, "ABCD"},
        DecodeCase{"LfBreaks", "QU\nJD\nRA==\n", 0, "ABCD"},
        DecodeCase{"SpacesBeforeBreaks", "QU  \r\nJD \nRA==", 0, "ABCD"},
        DecodeCase{"TrailingSpaces", "QUJD   ", 0, "ABC"},
        DecodeCase{"BreakInsidePads", "QQ=\n=", 0, "A"},
        DecodeCase{"Empty", "", 0, ""},
        DecodeCase{"OnlySpacesAndBreaks", "  \r\n\n   ", 0, ""},
        // A group left incomplete at the end is dropped.
        DecodeCase{"IncompleteLastGroup", "QUJDRA", 0, "ABC"},
        DecodeCase{"SpaceInsideLine", "QU JD", -2, ""},
        DecodeCase{"LeadingSpace", " QUJD", -2, ""},
        DecodeCase{"SpaceAtLineStart", "QU\n JD", -2, ""},
        DecodeCase{"Tab", "QU\tJD", -2, ""},
        DecodeCase{"LoneCr", "QU\rJD", -2, ""},
        DecodeCase{"CrAtEnd", "QUJD\r", -2, ""},
        DecodeCase{"Nul", std::string("QU\0JD", 5), -2, ""},
        DecodeCase{"UrlSafeHyphen", "QU-D", -2, ""},
        DecodeCase{"UrlSafeUnderscore", "QU_D", -2, ""},
        DecodeCase{"ByteAbove7F", "QU\xc3JD", -2, ""},
        DecodeCase{"ThreePads", "QQ===", -2, ""},
        DecodeCase{"DataAfterPad", "QQ=A", -2, ""},
        DecodeCase{"GroupAfterPads", "QQ==QUJD", -2, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct LengthCase {
    const char* name;
    const char* text;
    bool nullDestination;
    std::size_t capacity;
    int result;
    std::size_t length;  // stored length after the call

    friend void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }
};

class Base64LengthTest : public testing::TestWithParam<LengthCase> {};

TEST_P(Base64LengthTest, ReportsTheComputedLength) {
    const LengthCase& c = GetParam();
    // Exactly the capacity, so a write past it shows under AddressSanitizer.
    std::vector<std::uint8_t> out(c.capacity);
    std::size_t length = c.capacity;
    const std::string text = c.text;
    EXPECT_EQ(Base64Decode(c.nullDestination ? nullptr : out.data(), &length, text.data(), text.size()), c.result);
    EXPECT_EQ(length, c.length);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, Base64LengthTest,
    testing::Values(
        LengthCase{"QueryFullGroup", "QUJD", true, 0, -1, 3},
        LengthCase{"QueryCountsPads", "QUJDRA==", true, 0, -1, 4},
        // Rounds up over an incomplete group: 6 characters ask for 5 bytes.
        LengthCase{"QueryIncompleteGroup", "QUJDRA", true, 0, -1, 5},
        LengthCase{"QueryOnlyPads", "==", true, 0, -1, 0},
        LengthCase{"QueryNoData", "\r\n", true, 0, 0, 0},
        LengthCase{"CapacityOneShort", "QUJDRA==", false, 3, -1, 4},
        LengthCase{"CapacityExact", "QUJDRA==", false, 4, 0, 4},
        LengthCase{"CapacityExactIncomplete", "QUJDRA", false, 5, 0, 3},
        LengthCase{"InvalidBeforeLength", "QU JD", true, 7, -2, 7}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillon
