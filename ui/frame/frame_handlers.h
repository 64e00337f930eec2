#pragma once
// The frame handlers that both windows call from HandleMessage. Each takes the
// window and its paint manager, applies the frame rules and reports through
// handled whether the message is done (result returned) or goes on by the
// default path: the paint manager, then the default window procedure.
#include <cstdint>

#include "toolkit/core/paint_manager.h"
#include "toolkit/window/window_wnd.h"

namespace quillon {

// First step of WM_CREATE: no system caption, border or buttons.
void ApplyFrameStyle(CWindowWnd& window);
LRESULT OnNcHitTest(CWindowWnd& window, const CPaintManagerUI& paintManager, LPARAM lParam);
LRESULT OnSize(CWindowWnd& window, const CPaintManagerUI& paintManager, bool& handled);
LRESULT OnNcActivate(CWindowWnd& window, WPARAM wParam, bool& handled);
LRESULT OnGetMinMaxInfo(CWindowWnd& window, LPARAM lParam, bool& handled);
LRESULT OnSysCommand(CWindowWnd& window, WPARAM wParam, LPARAM lParam, bool& handled);

// The default path, starting from result.
LRESULT PassOn(CWindowWnd& window, CPaintManagerUI& paintManager, std::uint32_t message, WPARAM wParam,
               LPARAM lParam, LRESULT result = 0);

// Which frame a window has: the main window also keeps its maximised
// geometry and its system commands; a dialog keeps WM_KILLFOCUS to itself.
enum class FrameKind { MAIN, DIALOG };

// The frame's rows of a window procedure: WM_SIZE, WM_NCHITTEST,
// WM_NCCALCSIZE, WM_NCPAINT, WM_NCACTIVATE, and by kind WM_GETMINMAXINFO,
// WM_SYSCOMMAND or WM_KILLFOCUS. Returns false for any other message, which
// the window handles itself or passes on.
bool HandleFrameMessage(FrameKind kind, CWindowWnd& window, CPaintManagerUI& paintManager, std::uint32_t message,
                        WPARAM wParam, LPARAM lParam, LRESULT& result);

}  // namespace quillon
