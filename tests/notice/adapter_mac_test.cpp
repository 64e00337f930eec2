/*
 * Checks the choice of a network adapter and the writing of its address as text. The parameterized
 * test passes made-up adapter lists to FormatAdapterMacText and compares both the result and the
 * buffer. The last test calls GetAdapterMacText without a list, so it accepts either outcome and
 * checks only the form of the text.
 */
#include "notice/adapter_mac.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillon {
namespace {

const AdapterRecord ETHERNET{false, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}};
const AdapterRecord SECOND_ETHERNET{false, {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54}};
const AdapterRecord LOOPBACK{true, {0, 0, 0, 0, 0, 0}};
// An empty address and one of 20 bytes: neither has the six bytes needed, so both are passed over
// even though they aren't loopback.
const AdapterRecord TUNNEL{false, {}};
const AdapterRecord INFINIBAND{false, std::vector<std::uint8_t>(20, 0x11)};

struct MacCase {
    const char* name;
    std::vector<AdapterRecord> adapters;
    int result;
    std::u16string text;  // "?" when left alone

    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
    // raw bytes.
    friend void PrintTo(const MacCase& c, std::ostream* os) { *os << c.name; }
};

class FormatAdapterMacTextTest : public testing::TestWithParam<MacCase> {};

TEST_P(FormatAdapterMacTextTest, PicksTheFirstEthernetLikeAdapter) {
    const MacCase& c = GetParam();
    // The question mark shows whether the buffer was touched: it must still be there when the
    // result is 0.
    char16_t text[32] = u"?";
    EXPECT_EQ(FormatAdapterMacText(c.adapters, text), c.result);
    EXPECT_EQ(std::u16string(text), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, FormatAdapterMacTextTest,
    testing::Values(
        MacCase{"OneAdapter", {ETHERNET}, 1, u"001A2B3C4D5E"},
        MacCase{"FirstOfTwo", {SECOND_ETHERNET, ETHERNET}, 1, u"FEDCBA987654"},
        MacCase{"LoopbackSkipped", {LOOPBACK, ETHERNET}, 1, u"001A2B3C4D5E"},
        MacCase{"NoSixByteAddressSkipped", {TUNNEL, INFINIBAND, ETHERNET}, 1, u"001A2B3C4D5E"},
        MacCase{"NoAdapter", {}, 0, u"?"},
        MacCase{"OnlyLoopbackAndTunnel", {LOOPBACK, TUNNEL}, 0, u"?"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GetAdapterMacText, GivesTwelveUpperCaseHexDigitsOrLeavesTheTextAlone) {
    char16_t text[32] = u"?";
    const int result = GetAdapterMacText(text);
    const std::u16string mac(text);
    if (result == 0) {
        EXPECT_EQ(mac, u"?");
        return;
    }
    ASSERT_EQ(result, 1);
    // Six bytes at two digits each; a byte such as 0x00 keeps both its zeros.
    ASSERT_EQ(mac.size(), 12u);
    for (const char16_t unit : mac) EXPECT_TRUE((unit >= u'0' && unit <= u'9') || (unit >= u'A' && unit <= u'F'));
}

}  // namespace
}  // namespace quillon
