/*
 * Turns mouse events on a header item into state bits and paints the item from them. DoEvent
 * passes its state changes through SetState, which asks for a repaint only when the bits differ. A
 * press sets the captured bit, and a release needs that bit before it can send headerclick.
 */
#include "toolkit/controls/list_header.h"

#include "toolkit/controls/button.h"
#include "toolkit/core/paint_manager.h"

namespace quillon {

void CListHeaderItemUI::SetState(std::uint32_t state) {
    if (state == m_buttonState) return;
    m_buttonState = state;
    Invalidate();
}

void CListHeaderItemUI::DoEvent(TEventUI& event) {
    switch (event.type) {
    case UiEvent::ButtonDown:
    // A double click counts as a press too, so the release after it can send another headerclick.
    case UiEvent::DoubleClick:
        SetState(m_buttonState | UISTATE_PUSHED | UISTATE_CAPTURED);
        return;
    case UiEvent::ButtonUp:
        if (m_buttonState & UISTATE_CAPTURED) {
            const bool inside = m_rcItem.Contains(event.ptMouse);
            // The bits are cleared before the notification, so a headerclick handler finds the
            // item already released. A release outside the item clears them as well but sends
            // nothing.
            SetState(m_buttonState & ~(UISTATE_PUSHED | UISTATE_CAPTURED));
            if (inside && IsEnabled()) SendNotify(u"headerclick");
        }
        return;
    case UiEvent::CancelMode:
        // Ends the press without a click; the hot bit stays as it was.
        SetState(m_buttonState & ~(UISTATE_PUSHED | UISTATE_CAPTURED));
        return;
    case UiEvent::MouseEnter:
        SetState(m_buttonState | UISTATE_HOT);
        return;
    case UiEvent::MouseLeave:
        SetState(m_buttonState & ~UISTATE_HOT);
        return;
    default:
        CControlUI::DoEvent(event);
    }
}

void CListHeaderItemUI::PaintStatusImage(UiCanvas& canvas) {
    if (!m_manager) return;
    bool drawn = false;
    // Each picture that isn't drawn gives way to the next: pushed, then hot if the pointer is over
    // the item, then normal.
    if (m_buttonState & UISTATE_PUSHED) drawn = DrawImage(canvas, *m_manager, m_images.pushed, m_rcItem);
    if (!drawn && (m_buttonState & UISTATE_HOT)) drawn = DrawImage(canvas, *m_manager, m_images.hot, m_rcItem);
    if (!drawn) DrawImage(canvas, *m_manager, m_images.normal, m_rcItem);
    if (m_sepWidth > 0) {
        // The separator lies inside the item's right edge, over the state picture: with right at
        // 100 and a width of 2 it covers 98 to 100.
        const UiRect sep{m_rcItem.right - m_sepWidth, m_rcItem.top, m_rcItem.right, m_rcItem.bottom};
        DrawImageInto(canvas, *m_manager, m_sepImage, sep);
    }
}

void CListHeaderItemUI::PaintText(UiCanvas& canvas) {
    if (m_manager) canvas.DrawText(m_rcItem, m_text, m_manager->GetFont(m_font), m_textColor, m_textStyle);
}

void CListHeaderItemUI::SetAttribute(std::u16string_view name, std::u16string_view value) {
    if (m_images.SetAttribute(name, value)) return;
    if (name == u"sepimage") {
        m_sepImage.Set(value);
    } else if (name == u"sepwidth") {
        m_sepWidth = ParseInt(value);
    } else if (name == u"font") {
        m_font = ParseInt(value);
    } else if (name == u"textcolor") {
        m_textColor = ParseColor(value);
    } else if (name == u"align") {
        // Both bits go first because centring is the default; any value other than center or right
        // then leaves DT_LEFT, which is 0.
        m_textStyle &= ~(DT_CENTER | DT_RIGHT);
        if (value == u"center") m_textStyle |= DT_CENTER;
        if (value == u"right") m_textStyle |= DT_RIGHT;
    } else {
        CControlUI::SetAttribute(name, value);
    }
}

}  // namespace quillon
