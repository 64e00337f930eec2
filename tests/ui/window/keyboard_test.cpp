// The main and about windows from the keyboard: each key does what the button
// it stands for does, through that button's click.
#include "tests/ui/window/main_window_fixture.h"
#include "ui/about/about_dlg.h"

namespace quillon {
namespace {
using testing::MainWindowTest;

// Each pass rebuilds the same state, four rows with row 1 selected, so an untouched list reads 4
// and 1 afterwards. Removing the selected row gives 3 and -1, since the selection goes with the
// row. The file dialog is given no answer in this test, so the cases that open it still expect
// four rows.
TEST_F(MainWindowTest, KeysActAsTheButtonsTheyStandFor) {
    FrameWnd& window = Open();
    auto& list = static_cast<CListUI&>(Control(u"bhd_list"));
    struct Case {
        const char* name;
        std::u16string_view focus;  // empty: nothing focused
        int key;
        Qt::KeyboardModifiers modifiers;
        std::size_t dialogs;  // open-file dialogs asked for
        int rows;
        int selection;
    };
    const Case cases[] = {
        {"Enter on 添加BHD opens the file dialog", u"add_file_btn", Qt::Key_Return, Qt::NoModifier, 1, 4, 1},
        {"Space on 添加BHD opens the file dialog", u"add_file_btn", Qt::Key_Space, Qt::NoModifier, 1, 4, 1},
        {"Ctrl+O opens it wherever the focus is", u"bhd_list", Qt::Key_O, Qt::ControlModifier, 1, 4, 1},
        {"Ctrl+O with nothing focused", u"", Qt::Key_O, Qt::ControlModifier, 1, 4, 1},
        {"O alone does not", u"", Qt::Key_O, Qt::NoModifier, 0, 4, 1},
        {"Delete in the list removes the selected row", u"bhd_list", Qt::Key_Delete, Qt::NoModifier, 0, 3, -1},
        {"Delete on a button removes nothing", u"add_file_btn", Qt::Key_Delete, Qt::NoModifier, 0, 4, 1},
        {"Enter on 删除列表项 removes the selected row", u"delete_list_btn", Qt::Key_Return, Qt::NoModifier, 0, 3, -1},
        {"Space on 清空列表 empties the list", u"clear_list_btn", Qt::Key_Space, Qt::NoModifier, 0, 0, -1},
        {"Down in the list selects the next row", u"bhd_list", Qt::Key_Down, Qt::NoModifier, 0, 4, 2},
        {"End in the list selects the last row", u"bhd_list", Qt::Key_End, Qt::NoModifier, 0, 4, 3},
        {"Escape in the main window does nothing", u"bhd_list", Qt::Key_Escape, Qt::NoModifier, 0, 4, 1},
    };
    for (const Case& c : cases) {
        // Drops the rows left by the previous case, so the four files dropped next are rows 0 to 3
        // again.
        Click(u"clear_list_btn");
        DropFiles drop({u"/r/0.bhd", u"/r/1.bhd", u"/r/2.bhd", u"/r/3.bhd"});
        window.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(&drop), 0);
        list.SelectItem(1);
        // An empty name clears the focus, which otherwise would stay on the control of the
        // previous case.
        window.PaintManager().SetFocus(c.focus.empty() ? nullptr : &Control(c.focus));
        // The request list keeps growing through the loop, so only the difference belongs to this
        // case.
        const std::size_t dialogsBefore = dialogs.openRequests.size();
        testing::PressKey(window, c.key, c.modifiers);
        EXPECT_EQ(dialogs.openRequests.size() - dialogsBefore, c.dialogs) << c.name;
        EXPECT_EQ(Rows(), c.rows) << c.name;
        EXPECT_EQ(list.GetCurSel(), c.selection) << c.name;
    }
    EXPECT_TRUE(dialogs.messageBoxes.empty());
}

TEST_F(MainWindowTest, EscapeClosesTheAboutWindowAsItsReturnButtonDoes) {
    FrameWnd& window = Open();
    bool seen = false;
    // Queued before the about window opens, because ShowAboutWindow returns only once that window
    // is closed. The lambda runs in between and presses the key.
    testing::RunSoon([&] {
        CWindowWnd* about = CWindowWnd::FindWindow(u"UIAboutFrame");
        ASSERT_NE(about, nullptr);
        // A failed ASSERT in the lambda leaves only the lambda, so the flag shows that the key
        // press was reached.
        seen = true;
        testing::PressKey(*about, Qt::Key_Escape);
    });
    EXPECT_EQ(ShowAboutWindow(window), ABOUT_CLOSE_CODE);
    EXPECT_TRUE(seen);
    EXPECT_EQ(CWindowWnd::FindWindow(u"UIAboutFrame"), nullptr);
    // Closing the about window from here must not ask the program to quit.
    EXPECT_FALSE(testing::TakeQuitRequest());
}

}  // namespace
}  // namespace quillon
