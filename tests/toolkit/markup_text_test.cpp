/*
 * Each case runs markup through ParseMarkup and turns the resulting runs into one line of text,
 * which is compared with the expected line. Styles, colours, fonts and line breaks are thus
 * checked together with the text they apply to. Anything that is not a known, complete tag has to
 * come out as ordinary text.
 */
#include "toolkit/core/markup_text.h"

#include <gtest/gtest.h>

#include <charconv>

#include "platform/utf.h"

namespace quillon {
namespace {

// A run becomes its style letters in brackets, then its text; a line break becomes a bar. Nested
// red and italic give "[icffff0000]both".
std::string Describe(const std::vector<MarkupRun>& runs) {
    std::string out;
    for (const MarkupRun& run : runs) {
        if (run.lineBreak) {
            out += "|";
            continue;
        }
        // Appended piece by piece: GCC 12 at -O3 warns (-Wrestrict) on "literal" + std::string.
        out += '[';
        if (run.bold) out += 'b';
        if (run.italic) out += 'i';
        if (run.underline) out += 'u';
        if (run.hasColor) {
            // Eight hex digits hold a 32-bit colour. to_chars writes no terminator, so the end
            // pointer marks the length.
            char hex[9];
            const auto end = std::to_chars(hex, hex + sizeof hex, run.color, 16).ptr;
            out.append(1, 'c').append(hex, end);
        }
        // A negative font means that no font tag applies; 0 is a real index.
        if (run.font >= 0) out.append(1, 'f').append(std::to_string(run.font));
        out.append(1, ']').append(Utf16ToUtf8(run.text));
    }
    return out;
}

TEST(MarkupText, TagsStyleRunsAndEverythingElseIsShownAsWritten) {
    struct Case {
        std::u16string_view markup;
        std::string runs;
    };
    const Case cases[] = {
        {u"程序版本：0.91  build@Oct 19 2015--10:40:18", "[]程序版本：0.91  build@Oct 19 2015--10:40:18"},
        {u"", ""},
        {u"a<b>bold</b>c", "[]a[b]bold[]c"},
        {u"<c #FFFF0000>red<i>both</i></c>plain", "[cffff0000]red[icffff0000]both[]plain"},
        {u"<f 1>big</f><u>u</u>", "[f1]big[u]u"},
        {u"one<n>two\r\nthree\nfour", "[]one|[]two|[]three|[]four"},
        {u"1 < 2 and <x> stays", "[]1 < 2 and <x> stays"},
        {u"unclosed <b", "[]unclosed <b"},
        {u"</b>extra close", "[]extra close"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Describe(ParseMarkup(c.markup)), c.runs) << std::string(c.markup.begin(), c.markup.end());
    }
}

}  // namespace
}  // namespace quillon
