#include "ui/app/quillon_app.h"

#include <cstdio>

#include "toolkit/window/message_loop.h"

namespace quillon {

int RunQuillon(const AppStart& start) {
    CPaintManagerUI::SetResourcePath(CPaintManagerUI::GetInstancePath());
    CPaintManagerUI::SetResourceZip(start.skinZip.data(), start.skinZip.size());

    // Frees itself when its window is gone.
    auto* frame = new FrameWnd(start.services);
    const WindowHandle window =
        frame->Create(NO_WINDOW, u"Quillon", WS_VISIBLE | WS_OVERLAPPEDWINDOW, WS_EX_ACCEPTFILES, 0, 0, 600, 400);
    if (window == NO_WINDOW) {
        std::fputs("quillon: the built-in skin cannot be loaded\n", stderr);
        start.services.dialogs.ShowMessageBox(NO_WINDOW, u"程序内置的界面皮肤无法加载，Quillon 无法启动。", u"Quillon",
                                              MB_OK);
        return 1;
    }
    frame->SetIcon(start.iconPng);
    if (!start.files.empty()) {
        DropFiles named(start.files);
        frame->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(&named), 0);
    }
    frame->CenterWindow();
    frame->ShowWindow();
    CPaintManagerUI::MessageLoop();

    // Every way of quitting ends here; a window still open is destroyed, which
    // lets a running job close its MP4 first.
    if (CWindowWnd* still = CWindowWnd::FromHandle(window)) still->DestroyWindow();
    // That destruction asked to quit once more; the loop has already ended.
    ConsumeQuit();
    return 0;
}

}  // namespace quillon
