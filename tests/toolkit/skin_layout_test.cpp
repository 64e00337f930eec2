// The two layouts of the built-in skin, built in real (offscreen) windows:
// window attributes, every named control with its class, and where the
// controls that the code and the frame rely on end up.
#include <gtest/gtest.h>

#include "tests/toolkit/support/layout_window_test.h"
#include "tests/toolkit/support/toolkit_test_support.h"
#include "toolkit/hosts/qt/qt_text.h"
#include "ui/frame/layout_window.h"

namespace quillon {
namespace {

class SkinLayout : public testing::LayoutWindowTest {
protected:
    // Opens the layout in a visible window and runs a layout pass, so the positions are up to date
    // when a test reads them. The build check is an EXPECT because an ASSERT cannot be used in a
    // function that returns a value.
    CPaintManagerUI& Open(std::u16string layout) {
        OpenWindow(std::move(layout), WS_VISIBLE | WS_OVERLAPPEDWINDOW);
        EXPECT_TRUE(window->IsBuilt());
        window->PaintManager().UpdateLayout();
        return window->PaintManager();
    }
};

// A control's name in the layout and the class name that GetClass must report for it.
struct Named {
    std::u16string_view name;
    std::u16string_view className;
};

// Checks that each name is found and has the expected class. The ASSERT leaves only this function:
// the first missing name ends the list, and the calling test goes on.
void ExpectNamedControls(CPaintManagerUI& manager, std::initializer_list<Named> names) {
    for (const Named& n : names) {
        CControlUI* control = manager.FindControl(n.name);
        ASSERT_NE(control, nullptr) << std::string(n.name.begin(), n.name.end());
        EXPECT_EQ(control->GetClass(), n.className) << std::string(n.name.begin(), n.name.end());
    }
}

TEST_F(SkinLayout, MainWindowHasItsSizeAttributesAndNamedControls) {
    CPaintManagerUI& manager = Open(u"skin.xml");
    // The layout's size replaces the size the window was created with.
    EXPECT_EQ(window->GetClientRect(), (UiRect{0, 0, 1000, 700}));
    EXPECT_EQ(manager.GetCaptionRect(), (UiRect{0, 0, 0, 52}));
    EXPECT_EQ(manager.GetRoundCorner(), (UiSize{5, 5}));
    EXPECT_EQ(manager.GetMinInfo(), (UiSize{800, 600}));
    // The code refers to fonts by index, so their count and order matter: 0 is 20 pixels, 1 is 14
    // and 2 is 12.
    ASSERT_EQ(manager.GetFontCount(), 3);
    EXPECT_EQ(QtFont(manager.GetFont(0)).pixelSize(), 20);
    EXPECT_EQ(QtFont(manager.GetFont(1)).pixelSize(), 14);
    EXPECT_EQ(QtFont(manager.GetFont(2)).pixelSize(), 12);
    ExpectNamedControls(manager, {{u"aboutbtn", u"ButtonUI"},
                                  {u"minbtn", u"ButtonUI"},
                                  {u"closebtn", u"ButtonUI"},
                                  {u"clear_list_btn", u"ButtonUI"},
                                  {u"delete_list_btn", u"ButtonUI"},
                                  {u"reset_list_btn", u"ButtonUI"},
                                  {u"add_file_btn", u"ButtonUI"},
                                  {u"bhd_list", u"ListUI"},
                                  {u"save_path_edit", u"EditUI"},
                                  {u"save_file_btn", u"ButtonUI"},
                                  {u"tomp4_btn", u"ButtonUI"},
                                  {u"pause_btn", u"ButtonUI"},
                                  {u"stop_btn", u"ButtonUI"},
                                  {u"Progress", u"ProgressUI"},
                                  {u"app_ver", u"TextUI"}});
    // Names compare exactly.
    EXPECT_EQ(manager.FindControl(u"CloseBtn"), nullptr);
    // The bar is named with a capital P, so the lower-case name must find nothing.
    EXPECT_EQ(manager.FindControl(u"progress"), nullptr);
}

// The expected rectangles are in window coordinates for the layout's own size of 1000 by 700; a
// change to an inset, padding or row height in the layout moves several of them at once.
TEST_F(SkinLayout, MainWindowControlsSitWhereTheLayoutPutsThem) {
    CPaintManagerUI& manager = Open(u"skin.xml");
    struct Case {
        std::u16string_view name;
        UiRect pos;
    };
    // Worked from the right edge: 1000 - 1 = 999, less three cells of 42 is 873, where aboutbtn
    // starts. In the middle section 1 + 4 + 5 = 10 on each side, so its rows run from 10 to 990.
    // The list starts at 89, where the 32 pixel button row from 57 ends. The edit and its button
    // meet at 925.
    const Case cases[] = {
        // Title buttons: 12 pixels down plus the inset of 1, three 42-pixel cells at the right.
        {u"aboutbtn", {873, 13, 915, 37}},
        {u"minbtn", {915, 13, 957, 37}},
        {u"closebtn", {957, 13, 999, 37}},
        // The middle section: root inset 1, padding 4, inset 5.
        {u"clear_list_btn", {10, 57, 250, 89}},
        {u"add_file_btn", {748, 57, 990, 89}},  // the two pixels that do not divide go to the last
        {u"bhd_list", {10, 89, 990, 549}},
        {u"save_path_edit", {75, 557, 925, 587}},
        {u"save_file_btn", {925, 557, 990, 587}},
        {u"tomp4_btn", {10, 595, 332, 627}},
        {u"stop_btn", {666, 595, 990, 627}},
        {u"Progress", {10, 635, 990, 665}},
        {u"app_ver", {1, 678, 291, 698}},
    };
    for (const Case& c : cases) {
        // A missing control ends the test here, before the next line uses the pointer.
        ASSERT_NE(manager.FindControl(c.name), nullptr);
        EXPECT_EQ(manager.FindControl(c.name)->GetPos(), c.pos) << std::string(c.name.begin(), c.name.end());
    }
}

TEST_F(SkinLayout, MainWindowListAndProgressAttributes) {
    CPaintManagerUI& manager = Open(u"skin.xml");
    // dynamic_cast gives null for a control of another class, so the assert after it checks both
    // the name and the type.
    auto* list = dynamic_cast<CListUI*>(manager.FindControl(u"bhd_list"));
    ASSERT_NE(list, nullptr);
    // The top byte is the alpha, 0x0F, so the colour is a faint grey and must not be widened to an
    // opaque one.
    EXPECT_EQ(list->GetBkColor(), 0x0FAAAAAAu);
    const TListInfoUI& info = list->GetListInfo();
    EXPECT_EQ(info.textColor, 0xFF0000FFu);
    EXPECT_EQ(info.bkColor, 0xFFE2DDDFu);
    EXPECT_EQ(info.font, 1);
    EXPECT_TRUE(info.alternateBk);
    EXPECT_EQ(list->GetCount(), 0);
    // -1 means no row is selected, the only possible answer for a list without rows.
    EXPECT_EQ(list->GetCurSel(), -1);
    ASSERT_NE(list->GetHeader(), nullptr);
    EXPECT_EQ(list->GetHeader()->GetPos().Height(), 32);
    // Both columns must exist before their rectangles and header items are read by index.
    ASSERT_EQ(list->GetColumnCount(), 2);
    // The columns take 700 + 75 = 775 of the list's 980 pixels; the rest stays free at the right
    // and is not shared out.
    EXPECT_EQ(list->GetColumnRect(0).Width(), 700);
    EXPECT_EQ(list->GetColumnRect(1).Width(), 75);
    auto* first = dynamic_cast<CListHeaderItemUI*>(list->GetHeader()->GetItemAt(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetText(), u"BHD文件");
    EXPECT_EQ(first->GetHotImage().file, u"list_header_hot.png");
    EXPECT_EQ(first->GetSepImage().file, u"list_header_sep.png");
    EXPECT_EQ(first->GetSepWidth(), 1);
    EXPECT_EQ(list->GetHeader()->GetItemAt(1)->GetText(), u"状态");

    auto* progress = dynamic_cast<CProgressUI*>(manager.FindControl(u"Progress"));
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->GetMinValue(), 0);
    // With a range of 1000 one step is a tenth of a percent, which matches the one decimal in the
    // text "0.0%".
    EXPECT_EQ(progress->GetMaxValue(), 1000);
    EXPECT_EQ(progress->GetValue(), 0);
    EXPECT_TRUE(progress->IsHorizontal());
    EXPECT_EQ(progress->GetText(), u"0.0%");
    // Only the centring bit is tested, since the style may carry other flags. The braces make the
    // constant unsigned like the style, so both sides compare as the same type.
    EXPECT_EQ(progress->GetTextStyle() & DT_CENTER, std::uint32_t{DT_CENTER});

    auto* edit = dynamic_cast<CEditUI*>(manager.FindControl(u"save_path_edit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->IsReadOnly());
    EXPECT_EQ(edit->GetTextColor(), 0xFF0000FFu);

    auto* action = dynamic_cast<CButtonUI*>(manager.FindControl(u"tomp4_btn"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->GetText(), u"开始转换");
    // The control keeps the low alpha of 0x0F as the layout gives it; ignoring it is left to the
    // painting of the text.
    EXPECT_EQ(action->GetTextColor(), 0x0FFFFFFFu);
    EXPECT_EQ(action->GetBorderRound(), (UiSize{3, 3}));

    auto* version = dynamic_cast<CTextUI*>(manager.FindControl(u"app_ver"));
    ASSERT_NE(version, nullptr);
    EXPECT_TRUE(version->IsShowHtml());
    // The layout supplies only the place and the markup setting for the version; its text starts
    // empty.
    EXPECT_TRUE(version->GetText().empty());
    EXPECT_EQ(manager.FindControl(u"closebtn")->GetToolTip(), u"关闭退出");
}

TEST_F(SkinLayout, AboutWindowHasItsSizeAttributesAndNamedControls) {
    CPaintManagerUI& manager = Open(u"about.xml");
    EXPECT_EQ(window->GetClientRect(), (UiRect{0, 0, 800, 600}));
    EXPECT_EQ(manager.GetCaptionRect(), (UiRect{0, 0, 0, 40}));
    EXPECT_EQ(manager.GetRoundCorner(), (UiSize{5, 5}));
    EXPECT_EQ(manager.GetMinInfo(), (UiSize{400, 300}));
    ASSERT_EQ(manager.GetFontCount(), 3);
    EXPECT_EQ(QtFont(manager.GetFont(1)).pixelSize(), 16);
    ExpectNamedControls(manager, {{u"closebtn", u"ButtonUI"},
                                  {u"text_label", u"TextUI"},
                                  {u"zhichi_btn", u"ButtonUI"},
                                  {u"return_btn", u"ButtonUI"}});
    struct Case {
        std::u16string_view name;
        UiRect pos;
    };
    // The close button ends at 800 - 1 = 799 and is 42 wide, so it starts at 757. The two bottom
    // buttons share the 798 pixels between the insets, 399 each, and meet at 400.
    const Case cases[] = {
        {u"closebtn", {757, 8, 799, 32}},
        {u"text_label", {1, 40, 799, 140}},
        {u"zhichi_btn", {1, 560, 400, 600}},
        {u"return_btn", {400, 560, 799, 600}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(manager.FindControl(c.name)->GetPos(), c.pos) << std::string(c.name.begin(), c.name.end());
    }
    // The browser takes the height that is left between the text band and the buttons.
    CControlUI* browser = manager.FindControl(UiPoint{400, 300});
    // The browser is looked up by a point in the middle of the window, so this also shows that no
    // other control covers it there.
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->GetClass(), u"WebBrowserUI");
    // The text band ends at 140 and the buttons start at 560, which leaves 420 pixels of height.
    EXPECT_EQ(browser->GetPos(), (UiRect{1, 140, 799, 560}));
    auto* web = static_cast<CWebBrowserUI*>(browser);
    EXPECT_TRUE(web->IsAutoNavigation());
    // Only the end of the address is compared, so the test does not depend on the host that serves
    // the page.
    EXPECT_TRUE(web->GetHomePage().ends_with(u"/quillon/ad.html"));
}

}  // namespace
}  // namespace quillon
