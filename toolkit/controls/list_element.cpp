/*
 * Rows handle input and painting with their owner's help: presses select through the list, the
 * wheel event goes on to it, and a repaint request becomes InvalidateRow with the row's index.
 * Colours come from the list's shared TListInfoUI and cell extents from its columns. Without an
 * owner, a row ignores presses and paints nothing.
 */
#include "toolkit/controls/list_element.h"

#include "toolkit/controls/list.h"
#include "toolkit/core/paint_manager.h"

namespace quillon {

void CListElementUI::Invalidate() {
    if (m_owner) m_owner->InvalidateRow(m_index);
}

void CListElementUI::DoEvent(TEventUI& event) {
    switch (event.type) {
    case UiEvent::ButtonDown:
        if (m_owner && IsEnabled()) {
            // The selection goes first, so the list has dealt with it before itemclick is sent.
            m_owner->SelectItem(m_index);
            SendNotify(u"itemclick");
        }
        return;
    case UiEvent::DoubleClick:
        if (m_owner && IsEnabled()) SendNotify(u"itemactivate");
        return;
    case UiEvent::MouseEnter:
    case UiEvent::MouseLeave:
        m_hot = event.type == UiEvent::MouseEnter;
        Invalidate();
        return;
    case UiEvent::ScrollWheel:
        if (m_owner) m_owner->DoEvent(event);
        return;
    default:
        return;
    }
}

void CListElementUI::DrawItem(UiCanvas& canvas, const UiRect&) {
    if (!m_owner) return;
    const TListInfoUI& info = m_owner->GetListInfo();
    std::uint32_t bk = 0;
    // With alternating backgrounds the odd rows show the list through.
    if (!info.alternateBk || m_index % 2 == 0) bk = info.bkColor;
    // Later tests win: a row both hot and selected gets selectedBkColor. An odd alternating row
    // that is neither keeps 0, and FillRect draws nothing at alpha 0.
    if (m_hot) bk = info.hotBkColor;
    if (m_selected) bk = info.selectedBkColor;
    canvas.FillRect(m_rcItem, bk);
}

const char16_t* CListTextElementUI::GetText(int column) {
    // A callback replaces the row's own texts completely: its null becomes an empty string, with
    // no fallback to m_texts.
    if (GetOwner() && GetOwner()->GetTextCallback()) {
        const char16_t* text = GetOwner()->GetTextCallback()->GetItemText(this, GetIndex(), column);
        return text ? text : u"";
    }
    if (column < 0 || column >= static_cast<int>(m_texts.size())) return u"";
    return m_texts[static_cast<std::size_t>(column)].c_str();
}

void CListTextElementUI::SetText(int column, std::u16string_view text) {
    if (column < 0) return;
    // Grows only as far as needed: column 2 on a row without texts makes three entries, with 0 and
    // 1 empty.
    if (column >= static_cast<int>(m_texts.size())) m_texts.resize(static_cast<std::size_t>(column) + 1);
    m_texts[static_cast<std::size_t>(column)] = text;
    Invalidate();
}

void CListTextElementUI::DrawItem(UiCanvas& canvas, const UiRect& dirty) {
    CListElementUI::DrawItem(canvas, dirty);
    if (!GetOwner() || !m_manager) return;
    const TListInfoUI& info = GetOwner()->GetListInfo();
    // A selectedTextColor of 0 means that selected rows keep textColor.
    const std::uint32_t color = (IsSelected() && info.selectedTextColor != 0) ? info.selectedTextColor : info.textColor;
    const UiFont& font = m_manager->GetFont(info.font);
    const int columns = GetOwner()->GetColumnCount();
    for (int column = 0; column < columns; ++column) {
        const UiRect span = GetOwner()->GetColumnRect(column);
        const UiRect cell{span.left, m_rcItem.top, span.right, m_rcItem.bottom};
        canvas.DrawText(cell.Deflated(info.textPadding), GetText(column), font, color, info.textStyle);
    }
}

}  // namespace quillon
