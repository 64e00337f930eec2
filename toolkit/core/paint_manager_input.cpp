// The paint manager's message handling: painting, layout on resize, the
// minimum size, and mouse and key input turned into control events.
#include "platform/window_messages.h"
#include "toolkit/controls/control.h"
#include "toolkit/core/key_state.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/window/window_wnd.h"

namespace quillon {

bool CPaintManagerUI::MessageHandler(std::uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_PAINT: {
        auto* request = reinterpret_cast<PaintRequest*>(lParam);
        if (!request) return false;
        if (!m_firstPaintDone && m_root) {
            m_firstPaintDone = true;
            SendNotify(m_root.get(), u"windowinit");
        }
        Render(request->canvas, request->dirty);
        result = 0;
        return true;
    }
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED) {
            UpdateLayout();
            Invalidate();
        }
        return false;
    case WM_GETMINMAXINFO:
        if (auto* info = reinterpret_cast<MINMAXINFO*>(lParam); info && (m_minInfo.cx > 0 || m_minInfo.cy > 0)) {
            info->ptMinTrackSize = {m_minInfo.cx, m_minInfo.cy};
        }
        return false;
    case WM_MOUSEMOVE:
        OnMouseMove(PointFromParam(lParam));
        return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnButtonDown(PointFromParam(lParam), message == WM_LBUTTONDBLCLK);
        return false;
    case WM_LBUTTONUP:
        OnButtonUp(PointFromParam(lParam));
        return false;
    case WM_RBUTTONDOWN:
        OnRightButtonDown(PointFromParam(lParam));
        return false;
    case WM_MOUSEWHEEL: {
        CWindowWnd* window = GetWindow();
        const UiPoint screen = PointFromParam(lParam);
        const int delta = static_cast<std::int16_t>((wParam >> 16) & 0xFFFF);
        OnWheel(window ? window->ScreenToClient(screen) : screen, delta);
        return false;
    }
    case WM_MOUSEHOVER:
        OnHover(PointFromParam(lParam));
        return false;
    case WM_KEYDOWN:
        OnKeyDown(wParam, lParam);
        return false;
    case WM_MOUSELEAVE:
        if (!m_captured) {
            CControlUI* left = m_hot;
            m_hot = nullptr;
            DeliverEvent(left, UiEvent::MouseLeave, {});
            // A tooltip of its own window (Win32's) would stay on the screen after the pointer.
            if (CWindowWnd* window = GetWindow()) window->ShowToolTip({}, {});
        }
        return false;
    case WM_CANCELMODE:
    case WM_KILLFOCUS:
    case WM_CLOSE:
        CancelInput();
        return false;
    default:
        return false;
    }
}

// A null control is accepted, so callers can pass m_hot or m_captured unchecked. Nothing follows
// DoEvent, which may destroy the control.
void CPaintManagerUI::DeliverEvent(CControlUI* control, UiEvent type, UiPoint point, WPARAM wParam, LPARAM lParam) {
    if (!control) return;
    TEventUI event;
    event.type = type;
    event.pSender = control;
    event.ptMouse = point;
    event.wParam = wParam;
    event.lParam = lParam;
    control->DoEvent(event);
}

void CPaintManagerUI::OnMouseMove(UiPoint point) {
    // The hot control is frozen during a capture and catches up with the first move after the
    // release.
    if (m_captured) {
        DeliverEvent(m_captured, UiEvent::MouseMove, point);
        return;
    }
    CControlUI* under = FindControl(point);
    if (under != m_hot) {
        CControlUI* left = m_hot;
        // Updated before the leave event, so its handler already sees the new state. The enter
        // event reads m_hot again instead of under, because that handler may destroy the control
        // and ReapObjects then sets m_hot to null.
        m_hot = under;
        DeliverEvent(left, UiEvent::MouseLeave, point);
        if (CWindowWnd* window = GetWindow()) window->ShowToolTip({}, point);
        DeliverEvent(m_hot, UiEvent::MouseEnter, point);
    }
    DeliverEvent(m_hot, UiEvent::MouseMove, point);
}

void CPaintManagerUI::OnButtonDown(UiPoint point, bool doubleClick) {
    CControlUI* control = FindControl(point);
    // A click on a disabled control changes neither focus, mark nor capture.
    if (!control || !control->IsEnabled()) return;
    // The focus follows the click to the tab stop that holds the point (a row's list); the mark hides.
    ShowFocusMark(false);
    for (CControlUI* c = control; c; c = c->GetParent()) {
        if (c->IsTabStop()) {
            SetFocus(c);
            break;
        }
    }
    m_captured = control;
    DeliverEvent(control, doubleClick ? UiEvent::DoubleClick : UiEvent::ButtonDown, point);
}

void CPaintManagerUI::OnButtonUp(UiPoint point) {
    // The release goes to the control that took the press, even if the pointer has left it, so
    // that control must check the point itself. Without a capture nothing is sent.
    CControlUI* control = m_captured;
    m_captured = nullptr;
    // The control may close the window or run a modal loop from here on.
    DeliverEvent(control, UiEvent::ButtonUp, point);
}

void CPaintManagerUI::OnRightButtonDown(UiPoint point) {
    CControlUI* control = FindControl(point);
    if (!control || !control->IsEnabled()) return;
    DeliverEvent(control, UiEvent::RightButtonDown, point);
    // The control's menu flag, or its parents' (a list row asks through its list).
    for (CControlUI* c = control; c; c = c->GetParent()) {
        if (c->IsContextMenuUsed()) {
            // Just the nearest control with the flag is named as sender; the point is in client
            // coordinates.
            SendNotify(c, u"menu", 0, MakePointParam(point.x, point.y));
            break;
        }
    }
}

void CPaintManagerUI::OnWheel(UiPoint point, int delta) {
    CControlUI* control = FindControl(point);
    // Going through the signed type keeps the sign, so a receiver casting back gets -120 again.
    if (control) DeliverEvent(control, UiEvent::ScrollWheel, point, static_cast<WPARAM>(static_cast<std::intptr_t>(delta)));
}

void CPaintManagerUI::OnHover(UiPoint point) {
    CWindowWnd* window = GetWindow();
    if (!window) return;
    const CControlUI* control = FindControl(point);
    window->ShowToolTip(control ? std::u16string_view(control->GetToolTip()) : std::u16string_view{}, point);
}

void CPaintManagerUI::OnKeyDown(WPARAM key, LPARAM keyData) {
    const bool alt = GetKeyState(VK_MENU) < 0;
    // GetKeyState is negative while a key is down. Tab, with or without Shift, is used up here;
    // Ctrl+Tab goes on to the focused control, and keys pressed with Alt go nowhere.
    if (key == VK_TAB && !alt && GetKeyState(VK_CONTROL) >= 0) {
        if (SetNextTabControl(GetKeyState(VK_SHIFT) >= 0)) ShowFocusMark(true);
        return;
    }
    if (!m_focus || alt) return;
    // Keys used on a control show where the focus is, as Tab does; a modifier alone is no use yet.
    if (key != VK_SHIFT && key != VK_CONTROL && key != VK_MENU) ShowFocusMark(true);
    // The control may close the window or run a modal loop from here on.
    DeliverEvent(m_focus, UiEvent::KeyDown, {}, key, keyData);
}

// The capture is cleared before the event, so a nested cancel finds nothing to repeat. Hot control
// and focus stay.
void CPaintManagerUI::CancelInput() {
    CControlUI* captured = m_captured;
    m_captured = nullptr;
    DeliverEvent(captured, UiEvent::CancelMode, {});
}

}  // namespace quillon
