#pragma once
// A control that owns children. The plain container stacks every child over
// its inner rectangle; the layouts place them in a row or a column.
#include <memory>
#include <vector>

#include "toolkit/controls/control.h"

namespace quillon {

class CContainerUI : public CControlUI {
public:
    std::u16string_view GetClass() const override { return u"ContainerUI"; }

    // The container owns what it is given, also when adding fails.
    virtual bool Add(CControlUI* control);
    virtual bool AddAt(CControlUI* control, int index);
    // Destroys the child.
    virtual bool Remove(CControlUI* control);
    virtual bool RemoveAt(int index);
    virtual void RemoveAll();
    virtual CControlUI* GetItemAt(int index) const;
    virtual int GetItemIndex(CControlUI* control) const;
    virtual int GetCount() const { return static_cast<int>(m_items.size()); }

    const UiRect& GetInset() const { return m_inset; }
    void SetInset(const UiRect& inset);
    int GetChildPadding() const { return m_childPadding; }

    void SetPos(const UiRect& rc) override;
    void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true) override;
    CControlUI* FindControlByName(std::u16string_view name) override;
    CControlUI* FindControlAt(UiPoint point) override;
    void CollectTabStops(std::vector<CControlUI*>& stops, const CControlUI* keep) override;
    void DoPaint(UiCanvas& canvas, const UiRect& dirty) override;
    void SetVisible(bool visible) override;
    void SetAttribute(std::u16string_view name, std::u16string_view value) override;

protected:
    // Places the floating children; the flow ones are the layout's business.
    void PlaceFloatingChild(CControlUI& child) const;
    // Where the children go: the control's rectangle less the inset.
    UiRect InnerRect() const { return m_rcItem.Deflated(m_inset); }

    std::vector<std::unique_ptr<CControlUI>> m_items;
    UiRect m_inset;
    int m_childPadding = 0;
};

}  // namespace quillon
