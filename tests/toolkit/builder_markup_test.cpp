// What the builder takes from markup as the XML parser reads it: entities and
// character references, line ends in attributes, a byte order mark and
// declaration in a layout file, and markup that is not well-formed refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "platform/utf.h"
#include "toolkit/toolkit.h"

namespace quillon {
namespace {
namespace fs = std::filesystem;

// The text of the control named "l" the markup builds, or nothing when it builds no tree.
std::optional<std::u16string> TextOfL(std::u16string_view markup) {
    CPaintManagerUI manager;
    CDialogBuilder builder;
    CControlUI* root = builder.Create(markup, nullptr, nullptr, &manager);
    if (!root) return std::nullopt;
    manager.AttachDialog(root);
    CControlUI* label = manager.FindControl(u"l");
    return label ? std::optional(label->GetText()) : std::nullopt;
}

TEST(BuilderMarkup, AttributesAreReadAsXmlDefinesThem) {
    const struct Case {
        const char* name;
        std::u16string_view markup;
        std::optional<std::u16string> text;
    } cases[] = {
        {"entities and character references", uR"(<Label name="l" text="a &amp; b &#x4E2D;&#25991; &lt;n&gt;" />)",
         u"a & b 中文 <n>"},
        {"a line end written as a reference stays", uR"(<Label name="l" text="one&#13;&#10;two" />)", u"one\r\ntwo"},
        {"a line end written out reads as a blank", u"<Label name=\"l\" text=\"one\r\ntwo\" />", u"one two"},
        {"the first control of a window", uR"(<Window><Font name="x" size="9" /><Label name="l" text="w" /></Window>)",
         u"w"},
        {"an unclosed element", uR"(<VerticalLayout><Label name="l" text="x" />)", std::nullopt},
        {"text after the tree that is no markup", uR"(<Label name="l" text="x" /><junk)", std::nullopt},
        {"an entity XML does not define is kept as written", uR"(<Label name="l" text="&nbsp;" />)", u"&nbsp;"},
        {"a comment only", u"<!-- nothing -->", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(TextOfL(c.markup), c.text) << c.name;
}

TEST(BuilderMarkup, ALayoutFileMayStartWithAByteOrderMarkAndADeclaration) {
    const fs::path folder = fs::temp_directory_path() / ("quillon-builder-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    std::ofstream(folder / "layout.xml", std::ios::binary)
        << "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Label name=\"l\" text=\"\xE7\xAD\x89\xE5\xBE\x85\" />";
    CPaintManagerUI::SetResourceZip(nullptr, 0);
    CPaintManagerUI::SetResourcePath(folder.u16string() + u"/");
    EXPECT_EQ(TextOfL(u"layout.xml"), std::optional<std::u16string>(u"等待"));
    EXPECT_EQ(TextOfL(u"missing.xml"), std::nullopt);
    CPaintManagerUI::SetResourcePath(u"");
    fs::remove_all(folder);
}

}  // namespace
}  // namespace quillon
