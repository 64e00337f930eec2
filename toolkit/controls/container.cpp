#include "toolkit/controls/container.h"

#include "toolkit/core/paint_manager.h"

namespace quillon {

bool CContainerUI::Add(CControlUI* control) { return AddAt(control, GetCount()); }

bool CContainerUI::AddAt(CControlUI* control, int index) {
    // Takes ownership before the checks, so a refused control is destroyed on return and the
    // caller must not use it again.
    std::unique_ptr<CControlUI> owned(control);
    if (!owned || index < 0 || index > GetCount()) return false;
    // Runs before the insert, so in its DoInit the child knows its parent but isn't in m_items
    // yet. Without a manager, DoInit waits for a later SetManager.
    owned->SetManager(m_manager, this, m_manager != nullptr);
    m_items.insert(m_items.begin() + index, std::move(owned));
    NeedUpdate();
    return true;
}

bool CContainerUI::Remove(CControlUI* control) {
    const int index = GetItemIndex(control);
    return index >= 0 && RemoveAt(index);
}

bool CContainerUI::RemoveAt(int index) {
    if (index < 0 || index >= GetCount()) return false;
    m_items.erase(m_items.begin() + index);
    NeedUpdate();
    return true;
}

void CContainerUI::RemoveAll() {
    m_items.clear();
    NeedUpdate();
}

CControlUI* CContainerUI::GetItemAt(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return m_items[static_cast<std::size_t>(index)].get();
}

int CContainerUI::GetItemIndex(CControlUI* control) const {
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].get() == control) return static_cast<int>(i);
    }
    return -1;
}

void CContainerUI::SetInset(const UiRect& inset) {
    m_inset = inset;
    NeedUpdate();
}

void CContainerUI::PlaceFloatingChild(CControlUI& child) const {
    // Measured from the outer rectangle, so the inset doesn't apply: in a container at 100,50 a
    // float position of 10,10,60,30 becomes 110,60,160,80.
    const UiRect& pos = child.GetFloatPos();
    child.SetPos(pos.Offset(m_rcItem.left, m_rcItem.top));
}

void CContainerUI::SetPos(const UiRect& rc) {
    CControlUI::SetPos(rc);
    const UiRect inner = InnerRect();
    // Runs even if the base call found the rectangle unchanged, since a child or the inset may
    // have changed. Hidden children keep their old rectangle.
    for (auto& item : m_items) {
        if (!item->IsVisible()) continue;
        if (item->IsFloat()) {
            PlaceFloatingChild(*item);
        } else {
            item->SetPos(inner.Deflated(item->GetPadding()));
        }
    }
}

void CContainerUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
    // Children go first, so their DoInit runs before this control's own.
    for (auto& item : m_items) item->SetManager(manager, this, init);
    CControlUI::SetManager(manager, parent, init);
}

CControlUI* CContainerUI::FindControlByName(std::u16string_view name) {
    if (CControlUI* self = CControlUI::FindControlByName(name)) return self;
    for (auto& item : m_items) {
        if (CControlUI* found = item->FindControlByName(name)) return found;
    }
    return nullptr;
}

void CContainerUI::CollectTabStops(std::vector<CControlUI*>& stops, const CControlUI* keep) {
    CControlUI::CollectTabStops(stops, keep);
    if (!m_visible || !m_enabled) return;
    for (const auto& item : m_items) item->CollectTabStops(stops, keep);
}

CControlUI* CContainerUI::FindControlAt(UiPoint point) {
    if (!m_visible || !m_rcItem.Contains(point)) return nullptr;
    // Later children paint over earlier ones, so they are hit first.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        if (CControlUI* found = (*it)->FindControlAt(point)) return found;
    }
    // With its mouse flag off the container itself can't be hit, though its children still can.
    return m_mouseEnabled ? this : nullptr;
}

void CContainerUI::DoPaint(UiCanvas& canvas, const UiRect& dirty) {
    if (!m_rcItem.Intersects(dirty)) return;
    CControlUI::DoPaint(canvas, dirty);
    canvas.PushClip(m_rcItem.Intersected(dirty));
    for (auto& item : m_items) {
        if (item->IsVisible()) item->DoPaint(canvas, dirty);
    }
    canvas.PopClip();
}

void CContainerUI::SetVisible(bool visible) {
    CControlUI::SetVisible(visible);
    if (!visible && m_manager) {
        // The children's own visible flags stay as they are, so showing the container again brings
        // back the same set.
        for (auto& item : m_items) m_manager->ReapObjects(item.get());
    }
}

void CContainerUI::SetAttribute(std::u16string_view name, std::u16string_view value) {
    if (name == u"inset") {
        SetInset(ParseRect(value));
    } else if (name == u"childpadding") {
        m_childPadding = ParseInt(value);
        NeedUpdate();
    } else {
        CControlUI::SetAttribute(name, value);
    }
}

}  // namespace quillon
