/*
 * Checks the strict conversions between UTF-8 and UTF-16. Valid text must survive both ways, while
 * bad UTF-8 is replaced instead of refused.
 */
#include "platform/utf.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(Utf, ConvertsBothWaysIncludingSurrogatePairs) {
    struct Case {
        std::u16string utf16;
        std::string utf8;
    };
    const Case cases[] = {
        {u"", ""},
        {u"D:/rec/a.bhd", "D:/rec/a.bhd"},
        {u"\u00e9", "\xc3\xa9"},
        {u"\u5f55\u50cf", "\xe5\xbd\x95\xe5\x83\x8f"},
        {u"\U0001F600", "\xf0\x9f\x98\x80"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
    }
}

// Only this direction is checked, as the three bytes are not valid UTF-8.
TEST(Utf, LoneSurrogateKeepsItsOwnThreeByteForm) {
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xed\xa0\x80");
}

TEST(Utf, InvalidUtf8BecomesReplacementCharacters) {
    // The literal is split because "b" is a hex digit and would otherwise join the \x80 escape.
    // Each bad byte gives one U+FFFD, so the two-byte inputs below give two.
    EXPECT_EQ(Utf8ToUtf16("a\x80" "b"), u"a\uFFFDb");
    EXPECT_EQ(Utf8ToUtf16("\xc0\x80"), u"\uFFFD\uFFFD");  // overlong
    EXPECT_EQ(Utf8ToUtf16("\xe5\xbd"), u"\uFFFD\uFFFD");  // cut short
}

}  // namespace
}  // namespace quillon
