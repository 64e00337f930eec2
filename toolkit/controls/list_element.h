#pragma once
// The rows of a list. A text row draws one cell per header column and takes
// each cell's text from the list's callback when one is set.
#include <vector>

#include "toolkit/controls/control.h"

namespace quillon {

class CListUI;

class IListCallbackUI {
public:
    // The text must stay valid after the call; the row's user data is a good home for it.
    virtual const char16_t* GetItemText(CControlUI* control, int index, int subItem) = 0;

protected:
    ~IListCallbackUI() = default;
};

class CListElementUI : public CControlUI {
public:
    std::u16string_view GetClass() const override { return u"ListElementUI"; }

    int GetIndex() const { return m_index; }
    CListUI* GetOwner() const { return m_owner; }
    bool IsSelected() const { return m_selected; }
    bool IsHot() const { return m_hot; }

    // Repaints the row where the list shows it, if it is in view.
    void Invalidate() override;
    void DoEvent(TEventUI& event) override;
    // Paints the row over rect (the list sets the row's position first).
    virtual void DrawItem(UiCanvas& canvas, const UiRect& dirty);

private:
    friend class CListUI;
    int m_index = -1;
    CListUI* m_owner = nullptr;
    bool m_selected = false;
    bool m_hot = false;
};

class CListTextElementUI : public CListElementUI {
public:
    std::u16string_view GetClass() const override { return u"ListTextElementUI"; }

    // The cell's text: from the list's callback when it has one, else the row's own.
    const char16_t* GetText(int column);
    void SetText(int column, std::u16string_view text);
    using CControlUI::GetText;
    using CControlUI::SetText;

    void DrawItem(UiCanvas& canvas, const UiRect& dirty) override;

private:
    std::vector<CDuiString> m_texts;
};

}  // namespace quillon
