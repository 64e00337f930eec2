/*
 * Checks the two XML layouts in the embedded skin package against tables written into the tests.
 * The checks go from the outside in: raw bytes, window attributes and fonts, the shape of the
 * control tree, and last the attributes of the controls. The byte check reads a member directly,
 * while the other tests go through LoadLayout. Dotted places such as "1.2.1" tie the last two
 * tests together, so a control added to a layout needs an entry in the tree list and a row in the
 * attribute table.
 */
#include <gtest/gtest.h>

#include <QXmlStreamReader>
#include <algorithm>
#include <map>

#include "tests/skin/layout_tree.h"
#include "tests/skin/skin_members.h"

namespace quillon::test {
namespace {

// Drives the byte check and the attribute check. The window and tree tests name both members
// themselves, so a layout added here needs its own entries there as well.
const char* const LAYOUTS[] = {"skin.xml", "about.xml"};

// A parse error is recorded with the parser's message but does not end the test, because
// EXPECT_TRUE is not fatal. The caller then gets a default Layout, so no empty optional is
// dereferenced and the checks that follow run on that default.
Layout LoadLayout(const QString& member) {
    QString error;
    std::optional<Layout> layout = ParseLayout(SkinMemberBytes(member), &error);
    EXPECT_TRUE(layout) << member.toStdString() << ": " << error.toStdString();
    return layout.value_or(Layout{});
}

TEST(SkinLayout, DocumentsAreUtf8WithBomCrlfAndDeclaration) {
    for (const char* member : LAYOUTS) {
        SCOPED_TRACE(member);
        const QByteArray bytes = SkinMemberBytes(member);
        // The three escaped bytes are the UTF-8 byte order mark. The last escape ends at '<'
        // because that is no hex digit; a letter from a to f in that spot would be read as part of
        // the escape.
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"));
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        // Both directions are needed: looking back from LF alone would accept a lone CR, and
        // looking ahead from CR alone would accept a lone LF. In "a\r\n", index 1 looks ahead to 2
        // and index 2 looks back to 1.
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                // The index is tested first, so an LF at byte 0 fails without reading index -1.
                // ASSERT leaves the whole test at the first bad line ending, which avoids one
                // failure per line but also skips any later member.
                ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at byte " << i;
            }
            if (bytes[i] == '\r') {
                ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "bare CR at byte " << i;
            }
        }
        QXmlStreamReader reader(bytes);
        // The version and encoding checked next come from the XML declaration, which the reader
        // has processed once it reports StartDocument.
        EXPECT_EQ(reader.readNext(), QXmlStreamReader::StartDocument);
        EXPECT_EQ(reader.documentVersion(), QString("1.0"));
        EXPECT_EQ(reader.documentEncoding(), QString("utf-8"));
        while (!reader.atEnd()) reader.readNext();
        // atEnd() also turns true when the reader meets an error, so the loop stops on malformed
        // XML too. Only this check tells a complete document from a broken one.
        EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    }
}

TEST(SkinLayout, WindowAttributesAndFontTable) {
    struct Case {
        const char* member;
        std::map<QString, QString> window;
        std::vector<int> fontSizes;
    };
    const Case cases[] = {
        {"skin.xml",
         {{"size", "1000,700"}, {"caption", "0,0,0,52"}, {"roundcorner", "5,5"}, {"sizebox", "4,4,6,6"}, {"mininfo", "800,600"}},
         {20, 14, 12}},
        {"about.xml",
         {{"size", "800,600"}, {"caption", "0,0,0,40"}, {"roundcorner", "5,5"}, {"sizebox", "4,4,6,6"}, {"mininfo", "400,300"}},
         {20, 16, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        const Layout layout = LoadLayout(c.member);
        EXPECT_EQ(layout.window.element, "Window");
        // The loop below visits expected names only, so it cannot see an extra attribute; the
        // count does. With five expected pairs, a sixth attribute in the document gives 6 against
        // 5.
        EXPECT_EQ(layout.window.attributes.size(), static_cast<qsizetype>(c.window.size()));
        for (const auto& [name, value] : c.window) EXPECT_EQ(layout.window.Attribute(name), value) << name.toStdString();

        // The fonts come first, then exactly one root control.
        const auto& children = layout.window.children;
        // Three font sizes mean four children. This has to be an ASSERT, since back() on an empty
        // list would be undefined.
        ASSERT_EQ(children.size(), c.fontSizes.size() + 1);
        EXPECT_NE(children.back().element, "Font");
        const auto fonts = layout.Fonts();
        // The loop runs over fonts but also indexes c.fontSizes, so a longer fonts list would read
        // past its end without this stop.
        ASSERT_EQ(fonts.size(), c.fontSizes.size());
        for (std::size_t i = 0; i < fonts.size(); ++i) {
            EXPECT_EQ(fonts[i]->Attribute("name"), QString("微软雅黑"));
            // toInt() gives 0 for missing or non-numeric text. No expected size is 0, so such a
            // font fails here as a plain mismatch.
            EXPECT_EQ(fonts[i]->Attribute("size").toInt(), c.fontSizes[i]) << "font " << i;
            for (const char* style : {"bold", "italic", "underline"}) EXPECT_EQ(fonts[i]->Attribute(style), "false");
        }
    }
}

// Element and name at every place of the control tree, in document order:
// catches a missing, extra or misplaced control anywhere.
TEST(SkinLayout, ControlTreesHaveEveryPlace) {
    const std::vector<QString> skin = {
        "1 VerticalLayout",
        "1.1 HorizontalLayout",
        "1.1.1 HorizontalLayout",
        "1.1.1.1 Container",
        "1.1.1.2 Text",
        "1.1.2 Control",
        "1.1.3 VerticalLayout",
        "1.1.3.1 Control",
        "1.1.3.2 HorizontalLayout",
        "1.1.3.2.1 Control",
        "1.1.3.2.2 Button aboutbtn",
        "1.1.3.2.3 Button minbtn",
        "1.1.3.2.4 Button closebtn",
        "1.2 VerticalLayout",
        "1.2.1 HorizontalLayout",
        "1.2.1.1 Button clear_list_btn",
        "1.2.1.2 Control",
        "1.2.1.3 Button delete_list_btn",
        "1.2.1.4 Control",
        "1.2.1.5 Button reset_list_btn",
        "1.2.1.6 Control",
        "1.2.1.7 Button add_file_btn",
        "1.2.2 HorizontalLayout",
        "1.2.2.1 List bhd_list",
        "1.2.2.1.1 ListHeader",
        "1.2.2.1.1.1 ListHeaderItem",
        "1.2.2.1.1.2 ListHeaderItem",
        "1.2.3 Control",
        "1.2.4 HorizontalLayout",
        "1.2.4.1 Label",
        "1.2.4.2 Edit save_path_edit",
        "1.2.4.3 Button save_file_btn",
        "1.2.5 Control",
        "1.2.6 HorizontalLayout",
        "1.2.6.1 Button tomp4_btn",
        "1.2.6.2 Control",
        "1.2.6.3 Button pause_btn",
        "1.2.6.4 Control",
        "1.2.6.5 Button stop_btn",
        "1.2.7 Control",
        "1.2.8 HorizontalLayout",
        "1.2.8.1 Progress Progress",
        "1.3 HorizontalLayout",
        "1.3.1 Text app_ver",
        "1.3.2 Control",
        "1.3.3 Text",
    };
    // Font elements appear in neither list: place 1 is the root control, although the fonts stand
    // before it in the window.
    const std::vector<QString> about = {
        "1 VerticalLayout",
        "1.1 HorizontalLayout",
        "1.1.1 HorizontalLayout",
        "1.1.1.1 Control",
        "1.1.1.2 Label",
        "1.1.2 Control",
        "1.1.3 HorizontalLayout",
        "1.1.3.1 Control",
        "1.1.3.2 VerticalLayout",
        "1.1.3.2.1 Control",
        "1.1.3.2.2 Button closebtn",
        "1.1.3.2.3 Control",
        "1.2 VerticalLayout",
        "1.2.1 Text text_label",
        "1.3 WebBrowser",
        "1.4 HorizontalLayout",
        "1.4.1 Button zhichi_btn",
        "1.4.2 Button return_btn",
    };
    // Whole lists are compared, so the right entries in the wrong order fail too.
    EXPECT_EQ(ListPlaces(LoadLayout("skin.xml")), skin);
    EXPECT_EQ(ListPlaces(LoadLayout("about.xml")), about);
}

using Attributes = std::map<QString, QString>;

// The attributes shared by the title bar buttons of both layouts. The sprite holds three cells of
// 42 by 24 side by side, given as left, top, right, bottom: pushed from 0 to 42, hot from 42 to
// 84, normal from 84 to 126.
Attributes TitleButton(const QString& sprite) {
    // The %1 stays in the text as a slot for the cell, and each arg() call below returns a filled
    // copy. For "btn_min.png" the normal image becomes file='btn_min.png' source='84,0,126,24'.
    const QString image = "file='" + sprite + "' source='%1'";
    return {{"height", "24"},
            {"width", "42"},
            {"maxwidth", "42"},
            {"maxheight", "24"},
            {"textcolor", "#FF000000"},
            {"disabledtextcolor", "#FFA7A6AA"},
            {"normalimage", image.arg("84,0,126,24")},
            {"hotimage", image.arg("42,0,84,24")},
            {"pushedimage", image.arg("0,0,42,24")}};
}

// The attributes shared by the skin.xml buttons below the title bar. Colours are compared as text,
// so "#FFFFFFF" with seven digits and "FF0000" without '#' must stay spelled this way. Pass false
// for a button without pushedtextcolor, as save_file_btn does.
Attributes ActionButton(bool pushedText = true) {
    Attributes set = {{"font", "1"},          {"bkcolor", "#FF777777"},  {"bkcolor2", "#FF666666"},
                      {"textcolor", "#FFFFFFF"}, {"hottextcolor", "FF0000"}, {"borderround", "3,3"},
                      {"bordercolor", "#FF768D9B"}, {"bordersize", "1"}};
    if (pushedText) set["pushedtextcolor"] = "FFFFFF00";
    return set;
}

// The part both list columns share; their text and width are added with With(). These images name
// a file without a source rectangle.
Attributes HeaderItem() {
    return {{"font", "1"},
            {"hotimage", "file='list_header_hot.png'"},
            {"pushedimage", "file='list_header_pushed.png'"},
            {"sepimage", "file='list_header_sep.png'"},
            {"sepwidth", "1"}};
}

// Takes set by value, so the base is copied and can be used again, as aboutButton is for two
// buttons. On a name present in both, the value from more wins. Seven base attributes plus a name
// and a text give nine.
Attributes With(Attributes set, const Attributes& more) {
    for (const auto& [name, value] : more) set[name] = value;
    return set;
}

// The complete attribute list of every control; odd values such as seven-digit
// colours must survive byte for byte.
TEST(SkinLayout, EveryControlCarriesExactlyItsAttributes) {
    struct Case {
        const char* member;
        const char* place;
        Attributes attributes;  // all of them: an extra or missing one fails
    };
    const Attributes aboutButton = {{"height", "40"},        {"font", "1"},          {"bkcolor", "#FF777777"},
                                    {"bkcolor2", "#FF999999"}, {"bordercolor", "#FFAFAFAA"}, {"bordersize", "1"},
                                    {"borderround", "5,5"}};
    // Rows may stand in any order, since each is looked up by its place. An empty set {} demands a
    // control without attributes, while {"text", ""} demands that the attribute is present with an
    // empty value. Blanks inside values count too, such as the one that ends the icon's bkimage
    // and those after the commas in some pos values.
    const Case cases[] = {
        {"skin.xml", "1", {{"bkcolor", "#FF666666"}, {"bkcolor2", "#FF777777"}, {"bordercolor", "#FFAFAFAA"}, {"bordersize", "1"}, {"borderround", "5,5"}, {"inset", "1,0,1,0"}}},
        {"skin.xml", "1.1", {{"height", "52"}, {"bkcolor", "#FF555555"}, {"bkcolor2", "#FF606060"}}},
        {"skin.xml", "1.1.1.1", {{"width", "48"}, {"height", "48"}, {"bkimage", "file='icon.png' source='0,0,48,48' dest='4,2,52,52' "}}},
        {"skin.xml", "1.1.1.2", {{"text", "Quillon(雾港科技)"}, {"pos", "56, 12, 480, 48"}, {"float", "true"}, {"textcolor", "#FFFFFFFF"}, {"font", "0"}}},
        {"skin.xml", "1.1.2", {}},
        {"skin.xml", "1.1.3.2", {{"width", "188"}, {"inset", "0,1,0,0"}}},
        {"skin.xml", "1.1.3.2.2", With(TitleButton("btn_menu.png"), {{"name", "aboutbtn"}, {"tooltip", "关于"}})},
        {"skin.xml", "1.1.3.2.3", With(TitleButton("btn_min.png"), {{"name", "minbtn"}, {"tooltip", "最小化"}})},
        {"skin.xml", "1.1.3.2.4", With(TitleButton("btn_close.png"), {{"name", "closebtn"}, {"tooltip", "关闭退出"}})},
        {"skin.xml", "1.2", {{"bkcolor", "#FF505050"}, {"padding", "4,0,4,0"}, {"inset", "5,5,5,5"}, {"bordercolor", "#FF768D9B"}, {"bordersize", "1"}}},
        {"skin.xml", "1.2.1.1", With(ActionButton(), {{"name", "clear_list_btn"}, {"text", "清空列表"}})},
        {"skin.xml", "1.2.1.3", With(ActionButton(), {{"name", "delete_list_btn"}, {"text", "删除列表项"}})},
        {"skin.xml", "1.2.1.5", With(ActionButton(), {{"name", "reset_list_btn"}, {"text", "复位列表"}})},
        {"skin.xml", "1.2.1.7", With(ActionButton(), {{"name", "add_file_btn"}, {"text", "添加BHD"}})},
        {"skin.xml", "1.2.2", {}},
        {"skin.xml", "1.2.2.1", {{"name", "bhd_list"}, {"bkcolor", "#FAAAAAA"}, {"inset", "4,0,4,0"}, {"vscrollbar", "true"}, {"hscrollbar", "false"}, {"headerbkimage", "file='list_header_bg.png'"}, {"itemtextcolor", "FF0000FF"}, {"itemfont", "1"}, {"itembkcolor", "#FFE2DDDF"}, {"itemaltbk", "true"}, {"itemalign", "left"}, {"itempathellipsis", "true"}, {"menu", "true"}}},
        {"skin.xml", "1.2.2.1.1", {{"height", "32"}, {"menu", "true"}}},
        {"skin.xml", "1.2.2.1.1.1", With(HeaderItem(), {{"text", "BHD文件"}, {"width", "700"}})},
        {"skin.xml", "1.2.2.1.1.2", With(HeaderItem(), {{"text", "状态"}, {"width", "75"}})},
        {"skin.xml", "1.2.4.1", {{"text", "保存到:"}, {"width", "65"}, {"textcolor", "#FFFFFFFF"}, {"font", "1"}}},
        {"skin.xml", "1.2.4.2", {{"name", "save_path_edit"}, {"textcolor", "#FF0000FF"}, {"font", "1"}, {"readonly", "true"}, {"pathellipsis", "true"}}},
        {"skin.xml", "1.2.4.3", With(ActionButton(false), {{"name", "save_file_btn"}, {"text", "选择"}, {"tooltip", "选择输出文件夹"}, {"width", "65"}})},
        {"skin.xml", "1.2.6.1", With(ActionButton(), {{"name", "tomp4_btn"}, {"text", "开始转换"}})},
        {"skin.xml", "1.2.6.3", With(ActionButton(), {{"name", "pause_btn"}, {"text", "暂停/继续"}})},
        {"skin.xml", "1.2.6.5", With(ActionButton(), {{"name", "stop_btn"}, {"text", "停止转换"}})},
        {"skin.xml", "1.2.8.1", {{"name", "Progress"}, {"text", "0.0%"}, {"textcolor", "FFFFFFFF"}, {"font", "0"}, {"height", "30"}, {"bordersize", "1"}, {"bordercolor", "FF0000FF"}, {"bkcolor", "FF999999"}, {"foreimage", "progress_fore.png"}, {"min", "0"}, {"max", "1000"}, {"value", "0"}, {"hor", "true"}, {"align", "center"}}},
        {"skin.xml", "1.3.1", {{"name", "app_ver"}, {"text", ""}, {"textcolor", "#FFFFFFFF"}, {"pos", "0, 8, 290, 28"}, {"float", "true"}, {"showhtml", "true"}}},
        {"skin.xml", "1.3.2", {{"bkimage", "cloud.png"}, {"pos", "550,4,566,20"}, {"float", "true"}}},
        {"skin.xml", "1.3.3", {{"text", ""}, {"pos", "570, 8, 800, 28"}, {"float", "true"}, {"showhtml", "true"}}},
        {"skin.xml", "1.1.1", {{"width", "480"}}},
        {"skin.xml", "1.1.3", {{"width", "188"}}},
        {"skin.xml", "1.1.3.1", {{"height", "12"}}},
        {"skin.xml", "1.1.3.2.1", {}},
        {"skin.xml", "1.2.1", {{"height", "32"}}},
        {"skin.xml", "1.2.1.2", {{"width", "6"}}},
        {"skin.xml", "1.2.1.4", {{"width", "6"}}},
        {"skin.xml", "1.2.1.6", {{"width", "6"}}},
        {"skin.xml", "1.2.3", {{"height", "8"}}},
        {"skin.xml", "1.2.4", {{"height", "30"}}},
        {"skin.xml", "1.2.5", {{"height", "8"}}},
        {"skin.xml", "1.2.6", {{"height", "32"}}},
        {"skin.xml", "1.2.6.2", {{"width", "6"}}},
        {"skin.xml", "1.2.6.4", {{"width", "6"}}},
        {"skin.xml", "1.2.7", {{"height", "8"}}},
        {"skin.xml", "1.2.8", {{"height", "30"}}},
        {"skin.xml", "1.3", {{"height", "30"}}},
        {"about.xml", "1", {{"bkcolor", "#FF888888"}, {"bkcolor2", "#FF999999"}, {"bordercolor", "#FFAFAFAA"}, {"bordersize", "1"}, {"borderround", "5,5"}, {"inset", "1,0,1,0"}}},
        {"about.xml", "1.1", {{"height", "40"}, {"bkcolor", "#FF777777"}, {"bkcolor2", "#FF606060"}}},
        {"about.xml", "1.1.1.2", {{"text", "关于Quillon"}, {"textcolor", "#FFFFFFFF"}, {"font", "0"}}},
        {"about.xml", "1.1.3.2", {{"width", "42"}}},
        {"about.xml", "1.1.3.2.2", With(TitleButton("btn_close.png"), {{"name", "closebtn"}, {"tooltip", "关闭"}})},
        {"about.xml", "1.2", {{"height", "100"}, {"bkcolor", "#FFDDDDDD"}, {"bordercolor", "#FFEEEEEE"}, {"bordersize", "1"}}},
        {"about.xml", "1.2.1", {{"name", "text_label"}, {"text", ""}, {"textcolor", "#FF0000FF"}, {"font", "1"}}},
        {"about.xml", "1.3", {{"homepage", "http://" QUILLON_MAKER_HOST "/quillon/ad.html"}, {"autonavi", "true"}, {"offlinetext", "无法打开页面，请检查网络连接。"}}},
        {"about.xml", "1.4.1", With(aboutButton, {{"name", "zhichi_btn"}, {"text", "支持我们"}})},
        {"about.xml", "1.4.2", With(aboutButton, {{"name", "return_btn"}, {"text", "关闭返回"}})},
        {"about.xml", "1.1.1", {{"width", "200"}}},
        {"about.xml", "1.1.1.1", {{"width", "10"}}},
        {"about.xml", "1.1.2", {}},
        {"about.xml", "1.1.3", {{"width", "188"}, {"inset", "0,1,0,0"}}},
        {"about.xml", "1.1.3.1", {}},
        {"about.xml", "1.1.3.2.1", {}},
        {"about.xml", "1.1.3.2.3", {}},
        {"about.xml", "1.4", {{"height", "40"}}},
    };
    // Each document is parsed once up front, because every LoadLayout call unpacks the whole
    // archive again.
    std::map<QString, Layout> layouts;
    for (const char* member : LAYOUTS) layouts[member] = LoadLayout(member);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " " + c.place);
        const LayoutElement* element = layouts[c.member].AtPlace(c.place);
        // A missing place ends the test here, so later rows and the coverage check below do not
        // run until it is resolved.
        ASSERT_NE(element, nullptr);
        // Collecting into a map drops the order of the attributes in the document, so reordering
        // them in the layout does not fail. None can be lost by this, as XML forbids repeating a
        // name within one element.
        Attributes actual;
        for (const QXmlStreamAttribute& attribute : element->attributes) {
            actual[attribute.name().toString()] = attribute.value().toString();
        }
        EXPECT_EQ(actual, c.attributes);
    }
    // The reverse direction: the rows prove that listed places exist, and this loop proves that no
    // control in either document lacks a row.
    for (const char* member : LAYOUTS) {
        for (const QString& listed : ListPlaces(layouts[member])) {
            const QString place = listed.section(' ', 0, 0);
            // The member has to match as well, because places such as "1.1.2" occur in both
            // documents. Converting to QString compares the text; two const char* would compare
            // addresses.
            const bool covered = std::any_of(std::begin(cases), std::end(cases),
                                             [&](const Case& c) { return c.member == QString(member) && c.place == place; });
            EXPECT_TRUE(covered) << member << " " << place.toStdString() << " has no case";
        }
    }
}

}  // namespace
}  // namespace quillon::test
