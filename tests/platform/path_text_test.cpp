// Paths as byte strings, as the POSIX systems name files.
#include "platform/path_text.h"

#include <gtest/gtest.h>

#include "platform/utf.h"

namespace quillon {
namespace {

// Whatever bytes a name holds, it survives the trip through the UTF-16 of the conversion record.
TEST(PathText, EveryNameSurvivesUtf16AndBack) {
    const std::string names[] = {
        "/srv/rec/cam1.bhd",
        "/srv/录像/第一段.bhd",
        "/mnt/old/\xd6\xd0\xce\xc4.bhd",   // GBK
        "\xff\xfe\x80",                     // no UTF-8 at all
        "a\xed\xa0\x80z",                   // a surrogate's three-byte form, which UTF-8 forbids
        "\xe5\xbd",                         // cut short
        "\xf0\x9f\x93\xb9.bhd",             // four bytes
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(TextForDisplay(name));
        const std::u16string text = PathToUtf16(PathFromUtf8(name));
        EXPECT_EQ(text.find(u'\uFFFD'), std::u16string::npos);
        EXPECT_EQ(PathToUtf8(PathFromUtf16(text.c_str())), name);
    }
    EXPECT_EQ(PathToUtf16(PathFromUtf8("/srv/录像.bhd")), u"/srv/录像.bhd");
}

TEST(PathText, DisplayKeepsUtf8AndNamesEveryOtherByte) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"cam1.bhd", "cam1.bhd"},
        {"录像.bhd", "录像.bhd"},
        {"\xd6\xd0\xce\xc4.bhd", "\\xd6\\xd0\\xce\\xc4.bhd"},
        {"line\nbreak\x1b[2J", "line\\x0abreak\\x1b[2J"},  // no terminal control from a name
        {"del\x7f", "del\\x7f"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
    };
    for (const Case& c : cases) EXPECT_EQ(PathForDisplay(PathFromUtf8(c.text)), c.shown);
}

}  // namespace
}  // namespace quillon
