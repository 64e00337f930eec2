#include "toolkit/controls/button.h"

#include "platform/window_messages.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/core/key_state.h"

namespace quillon {

CButtonUI::CButtonUI() { m_textStyle = DT_SINGLELINE | DT_VCENTER | DT_CENTER; }

void CButtonUI::SetState(std::uint32_t state) {
    if (state == m_buttonState) return;
    m_buttonState = state;
    Invalidate();
}

bool CButtonUI::Activate() {
    // The base call refuses a hidden or disabled button, so no click is sent for one.
    if (!CControlUI::Activate()) return false;
    SendNotify(u"click");
    return true;
}

void CButtonUI::DoEvent(TEventUI& event) {
    if (!IsEnabled()) {
        CLabelUI::DoEvent(event);
        return;
    }
    switch (event.type) {
    case UiEvent::ButtonDown:
    case UiEvent::DoubleClick:
        // The second press of a fast pair arrives as DoubleClick, so it has to start a press as
        // well or that click would be lost.
        if (m_rcItem.Contains(event.ptMouse)) SetState(m_buttonState | UISTATE_PUSHED | UISTATE_CAPTURED);
        return;
    case UiEvent::MouseMove:
        if (m_buttonState & UISTATE_CAPTURED) {
            // Pressed only while the mouse stays over the button.
            const std::uint32_t pushed = m_rcItem.Contains(event.ptMouse) ? std::uint32_t{UISTATE_PUSHED} : 0u;
            // The captured bit stays set while the mouse is away: from hot and pressed (7),
            // dragging out gives 5 and coming back gives 7 again.
            SetState((m_buttonState & ~UISTATE_PUSHED) | pushed);
        }
        return;
    case UiEvent::ButtonUp:
        if (m_buttonState & UISTATE_CAPTURED) {
            const bool inside = m_rcItem.Contains(event.ptMouse);
            // Must come before Activate, as the state can't be touched afterwards; a release over
            // a hot button takes 7 to 1.
            SetState(m_buttonState & ~(UISTATE_PUSHED | UISTATE_CAPTURED));
            // The notification may close the window or run a modal loop: nothing of this button is used after it.
            if (inside) Activate();
        }
        return;
    case UiEvent::CancelMode:
        // Ends the press without a click: a ButtonUp that follows finds no captured bit and does
        // nothing.
        SetState(m_buttonState & ~(UISTATE_PUSHED | UISTATE_CAPTURED));
        return;
    case UiEvent::KeyDown:
        if ((event.wParam == VK_RETURN || event.wParam == VK_SPACE) && !IsKeyRepeat(event.lParam)) Activate();
        return;
    case UiEvent::MouseEnter:
        SetState(m_buttonState | UISTATE_HOT);
        return;
    case UiEvent::MouseLeave:
        SetState(m_buttonState & ~UISTATE_HOT);
        return;
    default:
        CLabelUI::DoEvent(event);
    }
}

void CButtonUI::SetEnabled(bool enabled) {
    // Forgets a press in progress, so a release after re-enabling doesn't click. The base call
    // asks for the repaint.
    if (!enabled) m_buttonState = 0;
    CLabelUI::SetEnabled(enabled);
}

std::uint32_t CButtonUI::CurrentTextColor() const {
    if (!IsEnabled()) return CLabelUI::CurrentTextColor();
    if ((m_buttonState & UISTATE_PUSHED) && m_pushedTextColor != 0) return m_pushedTextColor;
    // Pushed is tested again so that a button without a pushed colour (0) takes the hot one.
    if ((m_buttonState & (UISTATE_HOT | UISTATE_PUSHED)) && m_hotTextColor != 0) return m_hotTextColor;
    return m_textColor;
}

void CButtonUI::PaintStatusImage(UiCanvas& canvas) {
    if (!m_manager) return;
    if (!IsEnabled() && DrawImage(canvas, *m_manager, m_disabledImage, m_rcItem)) return;
    if ((m_buttonState & UISTATE_PUSHED) && DrawImage(canvas, *m_manager, m_images.pushed, m_rcItem)) return;
    if ((m_buttonState & (UISTATE_HOT | UISTATE_PUSHED)) && DrawImage(canvas, *m_manager, m_images.hot, m_rcItem)) {
        return;
    }
    DrawImage(canvas, *m_manager, m_images.normal, m_rcItem);
}

void CButtonUI::SetAttribute(std::u16string_view name, std::u16string_view value) {
    if (m_images.SetAttribute(name, value)) return;
    if (name == u"disabledimage") {
        m_disabledImage.Set(value);
    } else if (name == u"hottextcolor") {
        m_hotTextColor = ParseColor(value);
    } else if (name == u"pushedtextcolor") {
        m_pushedTextColor = ParseColor(value);
    } else {
        CLabelUI::SetAttribute(name, value);
    }
}

}  // namespace quillon
