/*
 * Draws a bar whose filled part is worked out afresh from value and range at each paint. The value
 * is stored unclamped and limited only in GetFilledRect, so min, max and value can be set in any
 * order.
 */
#include "toolkit/controls/progress.h"

#include <algorithm>

#include "toolkit/core/paint_manager.h"

namespace quillon {

CProgressUI::CProgressUI() { m_textStyle = DT_SINGLELINE | DT_VCENTER | DT_CENTER; }

void CProgressUI::SetMinValue(int value) {
    m_min = value;
    Invalidate();
}

void CProgressUI::SetMaxValue(int value) {
    m_max = value;
    Invalidate();
}

void CProgressUI::SetValue(int value) {
    if (value == m_value) return;
    m_value = value;
    Invalidate();
}

UiRect CProgressUI::GetFilledRect() const {
    UiRect filled = m_rcItem;
    // An empty or reversed range fills nothing, and returning here keeps the divisions below from
    // dividing by zero.
    if (m_max <= m_min) return {filled.left, filled.top, filled.left, filled.top};
    // 64 bits hold the difference of any two ints. For 0 to 100, value 25 and width 200, the fill
    // is 200 * 25 / 100 = 50 pixels.
    const std::int64_t span = static_cast<std::int64_t>(m_max) - m_min;
    const std::int64_t done = std::clamp<std::int64_t>(static_cast<std::int64_t>(m_value) - m_min, 0, span);
    if (m_horizontal) {
        filled.right = filled.left + static_cast<std::int32_t>(filled.Width() * done / span);
    } else {
        // A vertical bar grows upwards from its bottom edge.
        filled.top = filled.bottom - static_cast<std::int32_t>(filled.Height() * done / span);
    }
    return filled;
}

void CProgressUI::PaintStatusImage(UiCanvas& canvas) {
    if (m_manager) DrawImageInto(canvas, *m_manager, m_foreImage, GetFilledRect());
}

void CProgressUI::SetAttribute(std::u16string_view name, std::u16string_view value) {
    if (name == u"foreimage") {
        m_foreImage.Set(value);
    } else if (name == u"min") {
        SetMinValue(ParseInt(value));
    } else if (name == u"max") {
        SetMaxValue(ParseInt(value));
    } else if (name == u"value") {
        SetValue(ParseInt(value));
    } else if (name == u"hor") {
        m_horizontal = ParseBool(value);
    } else {
        CLabelUI::SetAttribute(name, value);
    }
}

}  // namespace quillon
