#pragma once
// A list: a header whose items are the columns, then rows of equal height in
// a body that scrolls vertically. Rows are not laid out as children; only
// the rows in view are placed and painted, so the row count does not matter.
#include <memory>
#include <vector>

#include "toolkit/controls/layouts.h"
#include "toolkit/controls/list_element.h"

namespace quillon {

class CListHeaderUI;

struct TListInfoUI {
    int font = -1;
    std::uint32_t textColor = 0xFF000000;
    std::uint32_t bkColor = 0;
    bool alternateBk = false;
    std::uint32_t selectedTextColor = 0;
    std::uint32_t selectedBkColor = 0xFFC1E3FF;
    std::uint32_t hotBkColor = 0xFFE9F5FF;
    std::uint32_t textStyle = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
    UiRect textPadding{4, 0, 4, 0};
};

class CListUI : public CVerticalLayoutUI {
public:
    CListUI();
    ~CListUI() override;
    std::u16string_view GetClass() const override { return u"ListUI"; }

    // Rows. A header added here becomes the list's header instead.
    bool Add(CControlUI* control) override;
    bool AddAt(CControlUI* control, int index) override;
    bool Remove(CControlUI* control) override;
    bool RemoveAt(int index) override;
    void RemoveAll() override;
    CControlUI* GetItemAt(int index) const override;
    int GetItemIndex(CControlUI* control) const override;
    int GetCount() const override { return static_cast<int>(m_rows.size()); }

    CListHeaderUI* GetHeader() const { return m_header; }
    int GetColumnCount() const;
    // The column's horizontal extent, from its header item.
    UiRect GetColumnRect(int column) const;

    int GetCurSel() const { return m_curSel; }
    bool SelectItem(int index);
    void SetTextCallback(IListCallbackUI* callback) { m_callback = callback; }
    IListCallbackUI* GetTextCallback() const { return m_callback; }
    const TListInfoUI& GetListInfo() const { return m_info; }

    int GetRowHeight() const;
    int GetScrollPos() const { return m_scrollPos; }
    int GetScrollRange() const;
    void SetScrollPos(int pos);
    void EnsureVisible(int index);
    const UiRect& GetBodyRect() const { return m_body; }
    bool IsScrollBarShown() const;
    UiRect GetScrollThumbRect() const;
    // Where row index is drawn now (it may lie outside the body).
    UiRect GetRowRect(int index) const;
    void InvalidateRow(int index);

    void SetPos(const UiRect& rc) override;
    void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true) override;
    CControlUI* FindControlAt(UiPoint point) override;
    // The list is one tab stop; its header and rows are not.
    bool IsTabStop() const override { return true; }
    void CollectTabStops(std::vector<CControlUI*>& stops, const CControlUI* keep) override {
        CControlUI::CollectTabStops(stops, keep);
    }
    void DoPaint(UiCanvas& canvas, const UiRect& dirty) override;
    // Up, Down, Home, End, Page Up and Page Down move the selection and keep it in view.
    void DoEvent(TEventUI& event) override;
    void SetAttribute(std::u16string_view name, std::u16string_view value) override;

private:
    void Renumber(int from);
    // The row a navigation key leads to from the selection, or -1 for another key.
    int RowForKey(WPARAM key) const;
    void PaintFocusMark(UiCanvas& canvas) override;
    UiRect ScrollTrackRect() const;
    void PaintScrollBar(UiCanvas& canvas);

    CListHeaderUI* m_header = nullptr;  // owned as a child of the layout
    std::vector<std::unique_ptr<CListElementUI>> m_rows;
    IListCallbackUI* m_callback = nullptr;
    TListInfoUI m_info;
    CDuiString m_headerBkImage;
    int m_curSel = -1;
    int m_rowHeight = 0;  // 0: from the item font
    int m_scrollPos = 0;
    bool m_vScrollBar = false;
    UiRect m_body;
    int m_thumbGrab = -1;  // where the thumb was grabbed, while dragging
};

}  // namespace quillon
