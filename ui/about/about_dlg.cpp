#include "ui/about/about_dlg.h"

#include "ui/frame/frame_handlers.h"

namespace quillon {

const char16_t ABOUT_TEXT[] =
    u"本程序界面库采用基于" QUILLON_UI_HOST_NAME u"的自绘界面库,mp4封装使用自己编写的MP4写入器\r\n"
    u"直接流复制，无损转码为MP4,速度和复制速度一样,画质无损.\r\n"
    u"作者博客:http://blog.quillon.example  邮箱:author@quillon.example\r\n"
    u"发现问题请邮件反馈给我,我会进一步改进.";

namespace {

// Escape leaves the window as its return button does.
constexpr KeyBinding ABOUT_KEYS[] = {{.key = VK_ESCAPE, .control = false, .whenFocus = {}, .target = u"return_btn"}};

}  // namespace

LRESULT CAboutDlg::HandleMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) return OnCreate();
    if (message == WM_KEYDOWN && ActivateBoundControl(paintManager, ABOUT_KEYS, wParam)) return 0;
    LRESULT result = 0;
    if (HandleFrameMessage(FrameKind::DIALOG, *this, paintManager, message, wParam, lParam, result)) return result;
    return PassOn(*this, paintManager, message, wParam, lParam);
}

LRESULT CAboutDlg::OnCreate() {
    ApplyFrameStyle(*this);
    paintManager.Init(GetHWND());
    CDialogBuilder builder;
    paintManager.AttachDialog(builder.Create(u"about.xml", nullptr, nullptr, &paintManager));
    paintManager.AddNotifier(this);
    textLabel = paintManager.FindControl(u"text_label");
    // A layout without text_label still opens, only without the text.
    if (textLabel) textLabel->SetText(ABOUT_TEXT);
    return 0;
}

// The object comes from new in ShowAboutWindow and frees itself here, so it must not be a local or
// a member, and nothing may use it once its window is gone.
void CAboutDlg::OnFinalMessage(WindowHandle) { delete this; }

void CAboutDlg::Notify(TNotifyUI& msg) {
    if (msg.sType != u"click" || !msg.pSender) return;
    const CDuiString& name = msg.pSender->GetName();
    if (name == u"closebtn" || name == u"zhichi_btn" || name == u"return_btn") Close(ABOUT_CLOSE_CODE);
}

WPARAM ShowAboutWindow(CWindowWnd& owner) {
    auto* dialog = new CAboutDlg;
    // A failed creation answers 0, which differs from ABOUT_CLOSE_CODE (1).
    if (dialog->Create(owner.GetHWND(), u"关于本程序", WS_VISIBLE | WS_OVERLAPPEDWINDOW, WS_EX_WINDOWEDGE) == NO_WINDOW)
        return 0;
    dialog->CenterWindow();
    return dialog->ShowModal();
}

}  // namespace quillon
