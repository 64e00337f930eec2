#include "toolkit/controls/control.h"

#include "toolkit/core/paint_manager.h"

namespace quillon {

CControlUI::CControlUI() = default;

CControlUI::~CControlUI() {
    // Derived parts are already destroyed here, so a virtual call on this pointer would reach the
    // CControlUI versions.
    if (m_manager) m_manager->ReapObjects(this);
}

void CControlUI::SetText(std::u16string_view text) {
    if (m_text == text) return;
    m_text = text;
    Invalidate();
}

void CControlUI::SetVisible(bool visible) {
    if (m_visible == visible) return;
    m_visible = visible;
    if (m_manager) m_manager->ReapObjects(this);
    // Invalidate would do nothing for a control that has just been hidden; NeedUpdate repaints the
    // whole window and lets the layout close or open the gap.
    NeedUpdate();
}

void CControlUI::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    Invalidate();
}

void CControlUI::SetFloat(bool isFloat) {
    if (m_float == isFloat) return;
    m_float = isFloat;
    NeedUpdate();
}

void CControlUI::SetPos(const UiRect& rc) {
    UiRect next = rc;
    if (next.right < next.left) next.right = next.left;
    if (next.bottom < next.top) next.bottom = next.top;
    if (next == m_rcItem) return;
    Invalidate();
    m_rcItem = next;
    Invalidate();
}

void CControlUI::SetFixedWidth(std::int32_t cx) {
    // A negative size is ignored and the earlier one stays; 0 is accepted, as it has a meaning of
    // its own.
    if (cx < 0) return;
    m_fixed.cx = cx;
    NeedUpdate();
}

void CControlUI::SetFixedHeight(std::int32_t cy) {
    if (cy < 0) return;
    m_fixed.cy = cy;
    NeedUpdate();
}

UiSize CControlUI::EstimateSize(UiSize) const { return m_fixed; }

void CControlUI::SetBkColor(std::uint32_t argb) {
    m_bkColor = argb;
    Invalidate();
}

void CControlUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
    m_manager = manager;
    m_parent = parent;
    // Comes last so that DoInit can already use the manager and the parent.
    if (init && manager) DoInit();
}

CControlUI* CControlUI::FindControlByName(std::u16string_view name) { return m_name == name ? this : nullptr; }

CControlUI* CControlUI::FindControlAt(UiPoint point) {
    if (!m_visible || !m_mouseEnabled || !m_rcItem.Contains(point)) return nullptr;
    return this;
}

void CControlUI::DoPaint(UiCanvas& canvas, const UiRect& dirty) {
    if (!m_rcItem.Intersects(dirty)) return;
    const bool rounded = m_borderRound.cx > 0 || m_borderRound.cy > 0;
    if (rounded) canvas.PushRoundClip(m_rcItem, m_borderRound);
    PaintBkColor(canvas);
    PaintBkImage(canvas);
    PaintStatusImage(canvas);
    PaintText(canvas);
    if (rounded) canvas.PopClip();
    PaintBorder(canvas);
    if (HasFocusMark()) PaintFocusMark(canvas);
}

void CControlUI::PaintFocusMark(UiCanvas& canvas) { canvas.DrawFocusRect(m_rcItem.Deflated({3, 3, 3, 3})); }

bool CControlUI::HasFocusMark() const {
    return m_manager && m_manager->GetFocus() == this && m_manager->IsFocusMarkShown();
}

void CControlUI::CollectTabStops(std::vector<CControlUI*>& stops, const CControlUI* keep) {
    // One condition covers both cases, so keep is added once even when it is a valid tab stop
    // itself.
    if ((m_visible && m_enabled && IsTabStop()) || this == keep) stops.push_back(this);
}

void CControlUI::PaintBkColor(UiCanvas& canvas) { FillBackground(canvas, m_rcItem, m_bkColor, m_bkColor2); }

void CControlUI::PaintBkImage(UiCanvas& canvas) {
    if (m_manager && !m_bkImage.IsEmpty()) DrawImage(canvas, *m_manager, m_bkImage, m_rcItem);
}

void CControlUI::PaintBorder(UiCanvas& canvas) {
    if (m_borderSize > 0 && m_borderColor != 0 && !m_rcItem.IsEmpty()) {
        canvas.DrawBorder(m_rcItem, m_borderColor, m_borderSize, m_borderRound);
    }
}

void CControlUI::Invalidate() {
    if (m_manager && m_visible && !m_rcItem.IsEmpty()) m_manager->Invalidate(m_rcItem);
}

void CControlUI::NeedUpdate() {
    if (!m_manager) return;
    m_manager->NeedUpdate();
    m_manager->Invalidate();
}

void CControlUI::DoEvent(TEventUI& event) {
    // The wheel belongs to whatever scrolls; hand it up the tree.
    if (event.type == UiEvent::ScrollWheel && m_parent) m_parent->DoEvent(event);
}

// Says only whether activation is allowed; derived controls call this first and then add their
// action.
bool CControlUI::Activate() { return m_visible && m_enabled; }

void CControlUI::SendNotify(std::u16string_view type, WPARAM wParam, LPARAM lParam) {
    if (m_manager) m_manager->SendNotify(this, type, wParam, lParam);
}

void CControlUI::SetAttribute(std::u16string_view name, std::u16string_view value) {
    if (name == u"name") {
        SetName(value);
    } else if (name == u"text") {
        SetText(value);
    } else if (name == u"tooltip") {
        SetToolTip(value);
    } else if (name == u"userdata") {
        SetUserData(value);
    } else if (name == u"visible") {
        SetVisible(ParseBool(value));
    } else if (name == u"enabled") {
        SetEnabled(ParseBool(value));
    } else if (name == u"mouse") {
        SetMouseEnabled(ParseBool(value));
    } else if (name == u"float") {
        SetFloat(ParseBool(value));
    } else if (name == u"menu") {
        m_menu = ParseBool(value);
    } else if (name == u"pos") {
        // Also fixes the size, so a pos works in the flow as well as floating.
        m_floatPos = ParseRect(value);
        SetFixedWidth(m_floatPos.Width());
        SetFixedHeight(m_floatPos.Height());
    } else if (name == u"width") {
        SetFixedWidth(ParseInt(value));
    } else if (name == u"height") {
        SetFixedHeight(ParseInt(value));
    } else if (name == u"minwidth") {
        m_min.cx = ParseInt(value);
    } else if (name == u"minheight") {
        m_min.cy = ParseInt(value);
    } else if (name == u"maxwidth") {
        m_max.cx = ParseInt(value);
    } else if (name == u"maxheight") {
        m_max.cy = ParseInt(value);
    } else if (name == u"padding") {
        m_padding = ParseRect(value);
    } else if (name == u"bkcolor") {
        SetBkColor(ParseColor(value));
    } else if (name == u"bkcolor2") {
        m_bkColor2 = ParseColor(value);
    } else if (name == u"bordercolor") {
        m_borderColor = ParseColor(value);
    } else if (name == u"bordersize") {
        m_borderSize = ParseInt(value);
    } else if (name == u"borderround") {
        m_borderRound = ParseSize(value);
    } else if (name == u"bkimage") {
        m_bkImage.Set(value);
    }
}

}  // namespace quillon
