#include "toolkit/controls/list.h"

#include <algorithm>

#include "platform/window_messages.h"
#include "toolkit/controls/list_header.h"
#include "toolkit/core/paint_manager.h"

namespace quillon {
namespace {

constexpr int SCROLLBAR_WIDTH = 12;
// Shortest thumb in pixels, unless the track itself is shorter.
constexpr int MIN_THUMB = 16;
constexpr int WHEEL_ROWS = 3;
constexpr std::uint32_t SCROLL_TRACK_COLOR = 0x40FFFFFF;
constexpr std::uint32_t SCROLL_THUMB_COLOR = 0xFFB8BEC6;

}  // namespace

CListUI::CListUI() = default;

CListUI::~CListUI() {
    // Rows go first: their destructors may still ask the list about themselves.
    m_rows.clear();
}

bool CListUI::Add(CControlUI* control) {
    if (dynamic_cast<CListHeaderUI*>(control)) return AddAt(control, 0);
    return AddAt(control, GetCount());
}

// Takes ownership of a row even when it refuses it: a control that is not a list row, or an index
// out of range, is deleted and the result is false, so the caller must not touch it afterwards.
// For a header the index is ignored.
bool CListUI::AddAt(CControlUI* control, int index) {
    if (auto* header = dynamic_cast<CListHeaderUI*>(control)) {
        // The qualified call matters: the list's own Remove looks only among the rows and would
        // not find the header.
        if (m_header) CContainerUI::Remove(m_header);
        m_header = header;
        // The image may have been set before there was a header, so it is applied now.
        if (!m_headerBkImage.empty()) header->SetAttribute(u"bkimage", m_headerBkImage);
        return CContainerUI::AddAt(header, 0);
    }
    std::unique_ptr<CControlUI> owned(control);
    auto* row = dynamic_cast<CListElementUI*>(control);
    if (!row || index < 0 || index > GetCount()) return false;
    owned.release();
    row->m_owner = this;
    row->SetManager(m_manager, this, m_manager != nullptr);
    m_rows.insert(m_rows.begin() + index, std::unique_ptr<CListElementUI>(row));
    // The selection stays with its row: with row 2 selected, inserting at 1 makes it 3, while
    // inserting at 3 leaves it at 2.
    if (m_curSel >= index) ++m_curSel;
    // This has to follow the change of m_curSel, from which the selected flags are derived.
    Renumber(index);
    Invalidate();
    return true;
}

bool CListUI::Remove(CControlUI* control) {
    const int index = GetItemIndex(control);
    return index >= 0 && RemoveAt(index);
}

// Deletes the row. If it was the selected one, the selection is cleared without an itemselect
// notification.
bool CListUI::RemoveAt(int index) {
    if (index < 0 || index >= GetCount()) return false;
    m_rows.erase(m_rows.begin() + index);
    if (m_curSel == index) {
        m_curSel = -1;
    } else if (m_curSel > index) {
        --m_curSel;
    }
    Renumber(index);
    // Fewer rows mean a smaller scroll range, so the old position is clamped again.
    SetScrollPos(m_scrollPos);
    Invalidate();
    return true;
}

void CListUI::RemoveAll() {
    m_rows.clear();
    m_curSel = -1;
    m_scrollPos = 0;
    Invalidate();
}

CControlUI* CListUI::GetItemAt(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return m_rows[static_cast<std::size_t>(index)].get();
}

// Reads the index stored in the row instead of searching. The owner check turns away rows of
// another list, and anything that is not a row gives -1.
int CListUI::GetItemIndex(CControlUI* control) const {
    const auto* row = dynamic_cast<const CListElementUI*>(control);
    if (!row || row->m_owner != this) return -1;
    return row->m_index;
}

// Rows before from keep their numbers, so callers pass the first index that changed.
void CListUI::Renumber(int from) {
    for (std::size_t i = static_cast<std::size_t>(from); i < m_rows.size(); ++i) {
        m_rows[i]->m_index = static_cast<int>(i);
        m_rows[i]->m_selected = static_cast<int>(i) == m_curSel;
    }
}

int CListUI::GetColumnCount() const { return m_header ? m_header->GetCount() : 0; }

UiRect CListUI::GetColumnRect(int column) const {
    if (!m_header) return {};
    const CControlUI* item = m_header->GetItemAt(column);
    return item ? item->GetPos() : UiRect{};
}

// A negative index clears the selection; an index past the end returns false and changes nothing.
// Selecting the current row again succeeds without a notification.
bool CListUI::SelectItem(int index) {
    if (index == m_curSel) return true;
    if (index >= GetCount()) return false;
    const int old = m_curSel;
    if (old >= 0) {
        m_rows[static_cast<std::size_t>(old)]->m_selected = false;
        InvalidateRow(old);
    }
    m_curSel = index < 0 ? -1 : index;
    if (m_curSel >= 0) {
        m_rows[static_cast<std::size_t>(m_curSel)]->m_selected = true;
        // Scroll first, because the rectangle that InvalidateRow computes depends on the scroll
        // position.
        EnsureVisible(m_curSel);
        InvalidateRow(m_curSel);
    }
    // Sent last, so that a handler asking for the current selection already gets the new one.
    SendNotify(u"itemselect", static_cast<WPARAM>(m_curSel), old);
    return true;
}

int CListUI::GetRowHeight() const {
    if (m_rowHeight > 0) return m_rowHeight;
    if (!m_manager) return 24;
    return std::max(20, m_manager->GetFont(m_info.font).pixelSize + 10);
}

// The largest scroll position, 0 when all rows fit: 100 rows of 24 in a body of 300 give 2400 -
// 300 = 2100. The product is 64-bit so that many rows do not overflow it.
int CListUI::GetScrollRange() const {
    const std::int64_t content = static_cast<std::int64_t>(GetCount()) * GetRowHeight();
    return static_cast<int>(std::clamp<std::int64_t>(content - m_body.Height(), 0, INT32_MAX));
}

void CListUI::SetScrollPos(int pos) {
    pos = std::clamp(pos, 0, GetScrollRange());
    if (pos == m_scrollPos) return;
    m_scrollPos = pos;
    if (m_manager) m_manager->Invalidate(m_body);
}

// Scrolls no further than needed. With rows of 24, a body of 100 and position 0, row 5 ends at
// 144, so the position becomes 44.
void CListUI::EnsureVisible(int index) {
    if (index < 0 || index >= GetCount()) return;
    const int rowTop = index * GetRowHeight();
    const int rowBottom = rowTop + GetRowHeight();
    if (rowTop < m_scrollPos) {
        SetScrollPos(rowTop);
    } else if (rowBottom > m_scrollPos + m_body.Height()) {
        SetScrollPos(rowBottom - m_body.Height());
    }
}

bool CListUI::IsScrollBarShown() const { return m_vScrollBar && GetScrollRange() > 0; }

UiRect CListUI::ScrollTrackRect() const {
    return {m_body.right - SCROLLBAR_WIDTH, m_body.top, m_body.right, m_body.bottom};
}

// Thumb length relates to the track as the body does to the content. With track and body 300 and
// content 2400 it is 37, which leaves 263 to travel; position 1050 of 2100 puts the thumb 131
// below the top of the track.
UiRect CListUI::GetScrollThumbRect() const {
    // Past this check the range is above 0, so neither the content height nor the range can be a
    // zero divisor.
    if (!IsScrollBarShown()) return {};
    const UiRect track = ScrollTrackRect();
    const std::int64_t content = static_cast<std::int64_t>(GetCount()) * GetRowHeight();
    const int length = std::clamp(static_cast<int>(track.Height() * static_cast<std::int64_t>(m_body.Height()) / content),
                                  std::min(MIN_THUMB, track.Height()), track.Height());
    const int travel = track.Height() - length;
    const int top = track.top + static_cast<int>(static_cast<std::int64_t>(travel) * m_scrollPos / GetScrollRange());
    return {track.left, top, track.right, top + length};
}

UiRect CListUI::GetRowRect(int index) const {
    const int height = GetRowHeight();
    const int top = m_body.top + index * height - m_scrollPos;
    const int right = IsScrollBarShown() ? m_body.right - SCROLLBAR_WIDTH : m_body.right;
    return {m_body.left, top, right, top + height};
}

void CListUI::InvalidateRow(int index) {
    if (!m_manager || index < 0 || index >= GetCount()) return;
    const UiRect rect = GetRowRect(index).Intersected(m_body);
    if (!rect.IsEmpty()) m_manager->Invalidate(rect);
}

// Calls CControlUI::SetPos rather than the layout's, which would place the header as an ordinary
// flow child. Here the header takes its fixed height, at most the inner height, and the rows get
// the rest.
void CListUI::SetPos(const UiRect& rc) {
    CControlUI::SetPos(rc);
    const UiRect inner = InnerRect();
    int headerHeight = 0;
    if (m_header && m_header->IsVisible()) {
        headerHeight = std::min(m_header->GetFixedHeight(), inner.Height());
        m_header->SetPos({inner.left, inner.top, inner.right, inner.top + headerHeight});
    }
    m_body = {inner.left, inner.top + headerHeight, inner.right, inner.bottom};
    // The new body height changes the scroll range, so the position is clamped once m_body is set.
    SetScrollPos(m_scrollPos);
}

void CListUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
    // The rows are not among the container's children, so they are given the manager here.
    for (auto& row : m_rows) row->SetManager(manager, this, init);
    CVerticalLayoutUI::SetManager(manager, parent, init);
}

CControlUI* CListUI::FindControlAt(UiPoint point) {
    if (!m_visible || !m_rcItem.Contains(point)) return nullptr;
    if (m_body.Contains(point)) {
        if (IsScrollBarShown() && ScrollTrackRect().Contains(point)) return m_mouseEnabled ? this : nullptr;
        // With the body at 30, position 50 and rows of 24, a point at y 130 is 150 into the
        // content, which is row 6.
        const int index = (point.y - m_body.top + m_scrollPos) / GetRowHeight();
        if (index < GetCount()) {
            CListElementUI* row = m_rows[static_cast<std::size_t>(index)].get();
            // The row's rectangle may date from an earlier scroll position, so it is refreshed
            // before the row is handed out.
            row->SetPos(GetRowRect(index));
            if (row->IsVisible() && row->IsMouseEnabled()) return row;
        }
        return m_mouseEnabled ? this : nullptr;
    }
    return CVerticalLayoutUI::FindControlAt(point);
}

void CListUI::DoPaint(UiCanvas& canvas, const UiRect& dirty) {
    if (!m_rcItem.Intersects(dirty)) return;
    PaintBkColor(canvas);
    PaintBkImage(canvas);
    if (m_header && m_header->IsVisible()) m_header->DoPaint(canvas, dirty);

    const UiRect area = m_body.Intersected(dirty);
    if (!area.IsEmpty() && !m_rows.empty()) {
        canvas.PushClip(area);
        const int height = GetRowHeight();
        const int first = (area.top - m_body.top + m_scrollPos) / height;
        const int last = std::min(GetCount() - 1, (area.bottom - 1 - m_body.top + m_scrollPos) / height);
        for (int index = std::max(0, first); index <= last; ++index) {
            CListElementUI* row = m_rows[static_cast<std::size_t>(index)].get();
            if (!row->IsVisible()) continue;
            row->SetPos(GetRowRect(index));
            row->DrawItem(canvas, area);
        }
        canvas.PopClip();
    }
    if (IsScrollBarShown()) PaintScrollBar(canvas);
    PaintBorder(canvas);
    if (HasFocusMark()) PaintFocusMark(canvas);
}

void CListUI::PaintFocusMark(UiCanvas& canvas) {
    // Around the selected row where it is in view, else around the rows' area.
    const UiRect row = m_curSel >= 0 ? GetRowRect(m_curSel).Intersected(m_body) : UiRect{};
    canvas.DrawFocusRect(row.IsEmpty() ? m_body.Deflated({1, 1, 1, 1}) : row.Deflated({1, 1, 1, 1}));
}

int CListUI::RowForKey(WPARAM key) const {
    const int last = GetCount() - 1;
    if (last < 0) return -1;
    // Whole rows that fit in the body, at least one so that the page keys still move in a very low
    // list.
    const int page = std::max(1, m_body.Height() / GetRowHeight());
    // Without a selection every key but End starts at the first row.
    const bool none = m_curSel < 0;
    switch (key) {
    case VK_UP: return none ? 0 : std::max(0, m_curSel - 1);
    case VK_DOWN: return none ? 0 : std::min(last, m_curSel + 1);
    case VK_PRIOR: return none ? 0 : std::max(0, m_curSel - page);
    case VK_NEXT: return none ? 0 : std::min(last, m_curSel + page);
    case VK_HOME: return 0;
    case VK_END: return last;
    default: return -1;
    }
}

void CListUI::PaintScrollBar(UiCanvas& canvas) {
    canvas.FillRect(ScrollTrackRect(), SCROLL_TRACK_COLOR);
    canvas.FillRect(GetScrollThumbRect().Deflated({2, 1, 2, 1}), SCROLL_THUMB_COLOR);
}

void CListUI::DoEvent(TEventUI& event) {
    switch (event.type) {
    case UiEvent::ScrollWheel: {
        // One notch (120) scrolls a few rows; finer wheels scroll in proportion.
        const std::int64_t delta = static_cast<std::intptr_t>(event.wParam);
        // A positive delta scrolls towards the top: 120 with rows of 24 moves 72 pixels, 40 moves
        // 24. Multiplying before dividing keeps the small deltas from rounding to nothing.
        SetScrollPos(m_scrollPos - static_cast<int>(delta * WHEEL_ROWS * GetRowHeight() / 120));
        return;
    }
    case UiEvent::ButtonDown:
    case UiEvent::DoubleClick: {
        if (!IsScrollBarShown() || !ScrollTrackRect().Contains(event.ptMouse)) return;
        const UiRect thumb = GetScrollThumbRect();
        if (thumb.Contains(event.ptMouse)) {
            // Remembering where inside the thumb it was grabbed keeps it from jumping to the
            // pointer on the first move. 0 is a valid grab, so -1 stands for no drag.
            m_thumbGrab = event.ptMouse.y - thumb.top;
        } else {
            // A page keeps one row of overlap: a body of 300 with rows of 24 moves by 276.
            const int page = std::max(GetRowHeight(), m_body.Height() - GetRowHeight());
            SetScrollPos(m_scrollPos + (event.ptMouse.y < thumb.top ? -page : page));
        }
        return;
    }
    case UiEvent::MouseMove:
        if (m_thumbGrab >= 0) {
            const UiRect track = ScrollTrackRect();
            const UiRect thumb = GetScrollThumbRect();
            const int travel = track.Height() - thumb.Height();
            if (travel > 0) {
                const int offset = event.ptMouse.y - m_thumbGrab - track.top;
                // The reverse of the mapping in GetScrollThumbRect: an offset of 131 with a range
                // of 2100 and a travel of 263 gives 1046. SetScrollPos clamps a pointer dragged
                // past either end.
                SetScrollPos(static_cast<int>(static_cast<std::int64_t>(offset) * GetScrollRange() / travel));
            }
        }
        return;
    case UiEvent::ButtonUp:
    case UiEvent::CancelMode:
        m_thumbGrab = -1;
        return;
    case UiEvent::KeyDown:
        if (const int row = RowForKey(event.wParam); row >= 0) {
            SelectItem(row);
            // Selecting the row already selected does not scroll; the key still brings it into view.
            EnsureVisible(row);
        }
        return;
    default:
        CVerticalLayoutUI::DoEvent(event);
    }
}

void CListUI::SetAttribute(std::u16string_view name, std::u16string_view value) {
    if (name == u"headerbkimage") {
        m_headerBkImage = value;
        if (m_header) m_header->SetAttribute(u"bkimage", value);
    } else if (name == u"itemfont") {
        m_info.font = ParseInt(value);
    } else if (name == u"itemtextcolor") {
        m_info.textColor = ParseColor(value);
    } else if (name == u"itembkcolor") {
        m_info.bkColor = ParseColor(value);
    } else if (name == u"itemaltbk") {
        m_info.alternateBk = ParseBool(value);
    } else if (name == u"itemselectedtextcolor") {
        m_info.selectedTextColor = ParseColor(value);
    } else if (name == u"itemselectedbkcolor") {
        m_info.selectedBkColor = ParseColor(value);
    } else if (name == u"itemhotbkcolor") {
        m_info.hotBkColor = ParseColor(value);
    } else if (name == u"itemalign") {
        // Both flags are cleared first, so a value other than center or right means left
        // alignment.
        m_info.textStyle &= ~(DT_CENTER | DT_RIGHT);
        if (value == u"center") m_info.textStyle |= DT_CENTER;
        if (value == u"right") m_info.textStyle |= DT_RIGHT;
    } else if (name == u"itempathellipsis") {
        m_info.textStyle = ParseBool(value) ? (m_info.textStyle | DT_PATH_ELLIPSIS) : (m_info.textStyle & ~DT_PATH_ELLIPSIS);
    } else if (name == u"itemtextpadding") {
        m_info.textPadding = ParseRect(value);
    } else if (name == u"itemheight") {
        // Zero or a negative number returns to the height taken from the font.
        m_rowHeight = ParseInt(value);
    } else if (name == u"vscrollbar") {
        m_vScrollBar = ParseBool(value);
    } else if (name == u"hscrollbar") {
        // The columns are fixed; there is nothing to scroll sideways.
    } else {
        CVerticalLayoutUI::SetAttribute(name, value);
    }
}

}  // namespace quillon
