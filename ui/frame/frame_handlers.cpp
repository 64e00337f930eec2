/*
 * Connects window messages to the frame rules. HandleFrameMessage picks a handler, which reads the
 * window's state, asks a rule for the decision and applies it. A handler that clears handled has
 * done its share, and PassOn then offers the message to the paint manager and last to the base
 * window procedure. A message outside the window's kind is returned as not taken, with result
 * untouched.
 */
#include "ui/frame/frame_handlers.h"

#include "toolkit/controls/control.h"
#include "ui/frame/frame_rules.h"

namespace quillon {

void ApplyFrameStyle(CWindowWnd& window) { window.SetStyle(FrameStyle(window.GetStyle())); }

LRESULT OnNcHitTest(CWindowWnd& window, const CPaintManagerUI& paintManager, LPARAM lParam) {
    const UiPoint client = window.ScreenToClient(PointFromParam(lParam));
    // The lookup runs only for points inside the caption strip, as the rule tests the strip first.
    return CaptionHitTest(client, window.GetClientRect(), paintManager.GetCaptionRect(), [&](UiPoint point) {
        const CControlUI* control = paintManager.FindControl(point);
        return control ? control->GetClass() : std::u16string_view{};
    });
}

LRESULT OnSize(CWindowWnd& window, const CPaintManagerUI& paintManager, bool& handled) {
    // Not claiming the message lets the paint manager see the new size too.
    handled = false;
    const auto region = FrameRegion(window.GetWindowRect(), window.IsIconic(), paintManager.GetRoundCorner());
    if (region) window.SetWindowRgn(&*region);
    return 0;
}

LRESULT OnNcActivate(CWindowWnd& window, WPARAM wParam, bool& handled) {
    const FrameResult outcome = NcActivate(wParam, window.IsIconic());
    handled = outcome.handled;
    return outcome.result;
}

LRESULT OnGetMinMaxInfo(CWindowWnd& window, LPARAM lParam, bool& handled) {
    handled = false;
    if (auto* info = reinterpret_cast<MINMAXINFO*>(lParam)) FillMaximizedGeometry(*info, window.GetMonitorInfo());
    return 0;
}

LRESULT OnSysCommand(CWindowWnd& window, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = true;
    switch (ClassifySysCommand(wParam)) {
    case SysCommandAction::QUIT:
        PostQuitMessage(0);
        return 0;
    case SysCommandAction::SWALLOW:
        return 0;
    case SysCommandAction::DEFAULT:
        break;
    }
    // The qualified call bypasses the virtual override. A plain window.HandleMessage would lead
    // straight back here for the same command and never end.
    return window.CWindowWnd::HandleMessage(WM_SYSCOMMAND, wParam, lParam);
}

LRESULT PassOn(CWindowWnd& window, CPaintManagerUI& paintManager, std::uint32_t message, WPARAM wParam, LPARAM lParam,
               LRESULT result) {
    // A true answer from the paint manager ends the path, so the base procedure does not see that
    // message.
    if (paintManager.MessageHandler(message, wParam, lParam, result)) return result;
    return window.CWindowWnd::HandleMessage(message, wParam, lParam);
}

bool HandleFrameMessage(FrameKind kind, CWindowWnd& window, CPaintManagerUI& paintManager, std::uint32_t message,
                        WPARAM wParam, LPARAM lParam, LRESULT& result) {
    bool handled = true;
    switch (message) {
    case WM_SIZE:
        result = OnSize(window, paintManager, handled);
        break;
    case WM_NCHITTEST:
        result = OnNcHitTest(window, paintManager, lParam);
        break;
    case WM_NCCALCSIZE:
    // In Win32 terms, 0 for WM_NCCALCSIZE makes the whole window client area, and ending
    // WM_NCPAINT here keeps the system from drawing a border.
    case WM_NCPAINT:
        result = 0;
        break;
    case WM_NCACTIVATE:
        result = OnNcActivate(window, wParam, handled);
        break;
    case WM_GETMINMAXINFO:
        if (kind != FrameKind::MAIN) return false;
        result = OnGetMinMaxInfo(window, lParam, handled);
        break;
    case WM_SYSCOMMAND:
        if (kind != FrameKind::MAIN) return false;
        result = OnSysCommand(window, wParam, lParam, handled);
        break;
    case WM_KILLFOCUS:
        if (kind != FrameKind::DIALOG) return false;
        result = 1;
        break;
    default:
        return false;
    }
    // The handler's result travels along as the starting value. The return is still true, so the
    // caller must not pass the message on a second time.
    if (!handled) result = PassOn(window, paintManager, message, wParam, lParam, result);
    return true;
}

}  // namespace quillon
