#include "toolkit/core/attribute_values.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(AttributeValues, ColoursReadAsOneHexNumber) {
    struct Case {
        std::u16string_view text;
        std::uint32_t argb;
    };
    const Case cases[] = {
        {u"#FF768D9B", 0xFF768D9Bu},
        {u"FFFFFFFF", 0xFFFFFFFFu},
        // Fewer than eight digits read as a smaller number.
        {u"#FFFFFFF", 0x0FFFFFFFu},  // alpha 0x0F, white
        {u"#FAAAAAA", 0x0FAAAAAAu},  // the list's faint grey
        {u"FF0000", 0x00FF0000u},    // alpha 0, red
        {u"ff0000ff", 0xFF0000FFu},
        {u" #FF00FF00 ", 0xFF00FF00u},
        {u"", 0u},
        {u"#", 0u},
        {u"zz", 0u},
        {u"#12G4", 0x12u},             // stops at the first non-digit
        {u"1FF00FF00", 0xFF00FF00u},   // only the last eight digits count
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseColor(c.text), c.argb) << std::string(c.text.begin(), c.text.end());
    }
}

TEST(AttributeValues, RectanglesAndSizesAllowBlanksAfterCommas) {
    struct Case {
        std::u16string_view text;
        UiRect rect;
    };
    const Case cases[] = {
        {u"56, 12, 480, 48", {56, 12, 480, 48}},
        {u"0,0,0,52", {0, 0, 0, 52}},
        {u"550,4,566,20", {550, 4, 566, 20}},
        {u" 1 ,2,  3,4", {1, 2, 3, 4}},
        {u"-5,0,5,0", {-5, 0, 5, 0}},
        {u"4,4", {4, 4, 0, 0}},  // missing values are 0
        {u"", {0, 0, 0, 0}},
        {u"a,2,b,4", {0, 2, 0, 4}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseRect(c.text), c.rect) << std::string(c.text.begin(), c.text.end());
    }
    EXPECT_EQ(ParseSize(u"1000,700"), (UiSize{1000, 700}));
    EXPECT_EQ(ParseSize(u"5, 5"), (UiSize{5, 5}));
    EXPECT_EQ(ParseSize(u"800"), (UiSize{800, 0}));
    EXPECT_EQ(ParseInt(u"99999999999"), INT32_MAX);
    EXPECT_TRUE(ParseBool(u"true"));
    EXPECT_FALSE(ParseBool(u"false"));
    EXPECT_FALSE(ParseBool(u"1"));
}

TEST(AttributeValues, ImageDescriptions) {
    const ImageDesc bare = ParseImageDesc(u"progress_fore.png");
    EXPECT_EQ(bare.file, u"progress_fore.png");
    EXPECT_FALSE(bare.hasSource);
    EXPECT_FALSE(bare.hasDest);

    // The icon's description ends with a blank, as the layout writes it.
    const ImageDesc icon = ParseImageDesc(u"file='icon.png' source='0,0,48,48' dest='4,2,52,52' ");
    EXPECT_EQ(icon.file, u"icon.png");
    ASSERT_TRUE(icon.hasSource);
    EXPECT_EQ(icon.source, (UiRect{0, 0, 48, 48}));
    ASSERT_TRUE(icon.hasDest);
    EXPECT_EQ(icon.dest, (UiRect{4, 2, 52, 52}));

    const ImageDesc cell = ParseImageDesc(u"file='btn_close.png' source='84,0,126,24'");
    EXPECT_EQ(cell.file, u"btn_close.png");
    EXPECT_EQ(cell.source, (UiRect{84, 0, 126, 24}));
    EXPECT_FALSE(cell.hasDest);

    const ImageDesc header = ParseImageDesc(u"file='list_header_hot.png'");
    EXPECT_EQ(header.file, u"list_header_hot.png");
    EXPECT_FALSE(header.hasSource);

    EXPECT_TRUE(ParseImageDesc(u"").IsEmpty());
    // An unterminated value does not read past the text.
    EXPECT_EQ(ParseImageDesc(u"file='a.png").file, u"a.png");
}

}  // namespace
}  // namespace quillon
