/*
 * Table tests for a converter from UTF-8 to UTF-16 that spells values from 0x10000 up as hex
 * between zm marks. Each row gives a text and a capacity, and states the units written and the
 * returned count. The rows fix the contract: at most capacity minus one units are written, no
 * terminator is added, and the count covers the whole text even when the output is cut. Malformed
 * text returns 0, though the units before the bad sequence have already been written.
 */
#include "notice/utf8_escaped.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillon {
namespace {

// No row expects this value as output, so a unit that still holds it was not written.
constexpr char16_t UNTOUCHED = 0xFFFF;

struct ConversionCase {
    const char* name;
    std::string text;
    int capacity;
    std::u16string written;  // units written, in order
    // The units the whole text needs, not the units written: "abcdef" with capacity 4 writes "abc"
    // and returns 6. It is 0 for empty text and for a malformed sequence.
    int result;

    friend void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }
};

class Utf8ToUtf16EscapedTest : public testing::TestWithParam<ConversionCase> {};

TEST_P(Utf8ToUtf16EscapedTest, WritesWithinCapacityAndCounts) {
    const ConversionCase& c = GetParam();
    // A sentinel beyond what may be written shows both overruns and a written terminator.
    std::vector<char16_t> field(static_cast<std::size_t>(c.capacity) + 4, UNTOUCHED);
    EXPECT_EQ(Utf8ToUtf16Escaped(field.data(), c.capacity, c.text.c_str()), c.result);
    EXPECT_EQ(std::u16string(field.data(), c.written.size()), c.written);
    // The check starts right after the last expected unit, so a terminator fails it just as an
    // overrun into the four spare units does.
    for (std::size_t i = c.written.size(); i < field.size(); ++i) ASSERT_EQ(field[i], UNTOUCHED) << "unit " << i;
}

// An escape costs 4 units for the opening mark, 5 for the closing one and one per hex digit, so
// 1f600 takes 14 and the Emoji row 1 + 14 + 1 = 16. EscapeCutAtCapacity shows that a cut may fall
// inside an escape: capacity 8 leaves 7 units, "ab", the opening mark and the digit 1. In
// LoneContinuationThenAscii the byte 0x80 is taken as the lead of a two-byte sequence, and the "A"
// after it makes the text malformed.
INSTANTIATE_TEST_SUITE_P(
    Conversions, Utf8ToUtf16EscapedTest,
    testing::Values(
        ConversionCase{"Ascii", "abc", 16, u"abc", 3},
        ConversionCase{"Empty", "", 16, u"", 0},
        ConversionCase{"TwoByte", "\xc3\xa9", 16, u"\u00e9", 1},
        ConversionCase{"ThreeByte", "\xe4\xb8\xad\xe6\x96\x87", 16, u"\u4e2d\u6587", 2},
        ConversionCase{"Emoji", "a\xf0\x9f\x98\x80z", 32, u"a<zm>1f600</zm>z", 16},
        ConversionCase{"FirstEscapedValue", "\xf0\x90\x80\x80", 32, u"<zm>10000</zm>", 14},
        ConversionCase{"FiveByteSequence", "\xf8\x88\x80\x80\x80", 32, u"<zm>200000</zm>", 15},
        ConversionCase{"SixByteMaximum", "\xfd\xbf\xbf\xbf\xbf\xbf", 32, u"<zm>7fffffff</zm>", 17},
        // No checks for overlong forms or surrogates: these pass as single units.
        ConversionCase{"OverlongSlash", "\xc1\xaf", 16, u"\u006f", 1},
        ConversionCase{"OverlongNulWritesNul", "ab\xc0\x80" "cd", 16, std::u16string(u"ab\0cd", 5), 5},
        ConversionCase{"SurrogateValue", "\xed\xa0\x80", 16, u"\xd800", 1},
        ConversionCase{"ContinuationByteAsLead", "\x80\x80", 16, std::u16string(1, u'\0'), 1},
        ConversionCase{"LoneContinuationThenAscii", "ok\x80" "A", 16, u"ok", 0},
        ConversionCase{"LeadFE", "ok\xfe", 16, u"ok", 0},
        ConversionCase{"LeadFF", "\xff", 16, u"", 0},
        ConversionCase{"CutBeforeEnd", "ab\xe4\xb8", 16, u"ab", 0},
        ConversionCase{"CutSixByte", "\xfd\xbf\xbf", 16, u"", 0},
        ConversionCase{"CutAtCapacity", "abcdef", 4, u"abc", 6},
        ConversionCase{"EscapeCutAtCapacity", "ab\xf0\x9f\x98\x80", 8, u"ab<zm>1", 16},
        ConversionCase{"CapacityOne", "abc", 1, u"", 3},
        ConversionCase{"CapacityZero", "abc", 0, u"", 3},
        ConversionCase{"LongUrl", std::string(600, 'u'), 512, std::u16string(511, u'u'), 600}),
    [](const auto& info) { return std::string(info.param.name); });

// With a null destination the capacity has no effect, even at 1024. The count follows the same
// rules: 1 + 14 = 15 for the first text, and 0 once a bad byte turns up after a valid one.
TEST(Utf8ToUtf16Escaped, NullDestinationOnlyCounts) {
    EXPECT_EQ(Utf8ToUtf16Escaped(nullptr, 0, "a\xf0\x9f\x98\x80"), 15);
    EXPECT_EQ(Utf8ToUtf16Escaped(nullptr, 1024, "\xe4\xb8\xad"), 1);
    EXPECT_EQ(Utf8ToUtf16Escaped(nullptr, 1024, "x\xff"), 0);
}

}  // namespace
}  // namespace quillon
