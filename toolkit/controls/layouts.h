#pragma once
// Containers that place their flow children one after another, in a column
// or a row: fixed sizes first, then the rest shared equally by the children
// that have no size in that direction.
#include "toolkit/controls/container.h"

namespace quillon {

class CLinearLayoutUI : public CContainerUI {
public:
    void SetPos(const UiRect& rc) override;

protected:
    explicit CLinearLayoutUI(bool vertical) : m_vertical(vertical) {}

private:
    bool m_vertical;
};

class CVerticalLayoutUI : public CLinearLayoutUI {
public:
    CVerticalLayoutUI() : CLinearLayoutUI(true) {}
    std::u16string_view GetClass() const override { return u"VerticalLayoutUI"; }
};

class CHorizontalLayoutUI : public CLinearLayoutUI {
public:
    CHorizontalLayoutUI() : CLinearLayoutUI(false) {}
    std::u16string_view GetClass() const override { return u"HorizontalLayoutUI"; }
};

}  // namespace quillon
