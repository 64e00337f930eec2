#pragma once
// Controls that show a text: the label (one line, centred vertically), the
// word-wrapping text, and the read-only edit.
#include <vector>

#include "toolkit/controls/control.h"
#include "toolkit/core/markup_text.h"

namespace quillon {

class CLabelUI : public CControlUI {
public:
    CLabelUI();
    std::u16string_view GetClass() const override { return u"LabelUI"; }

    void SetText(std::u16string_view text) override;
    std::uint32_t GetTextColor() const { return m_textColor; }
    void SetTextColor(std::uint32_t argb);
    int GetFont() const { return m_font; }
    std::uint32_t GetTextStyle() const { return m_textStyle; }
    const UiRect& GetTextPadding() const { return m_textPadding; }
    bool IsShowHtml() const { return m_showHtml; }

    void SetAttribute(std::u16string_view name, std::u16string_view value) override;

protected:
    void PaintText(UiCanvas& canvas) override;
    // The colour for the current state; buttons add hot and pushed.
    virtual std::uint32_t CurrentTextColor() const;

    std::uint32_t m_textColor = 0;
    std::uint32_t m_disabledTextColor = 0;
    int m_font = -1;
    std::uint32_t m_textStyle = DT_VCENTER | DT_SINGLELINE;
    UiRect m_textPadding;
    bool m_showHtml = false;

private:
    void RebuildShownText();

    CDuiString m_shownText;  // the text as painted, line ends made uniform
    std::vector<MarkupRun> m_markup;
};

class CTextUI : public CLabelUI {
public:
    CTextUI();
    std::u16string_view GetClass() const override { return u"TextUI"; }
};

// Shows its text for reading only; the layouts make it read-only.
class CEditUI : public CLabelUI {
public:
    CEditUI();
    std::u16string_view GetClass() const override { return u"EditUI"; }
    bool IsReadOnly() const { return m_readOnly; }
    void SetAttribute(std::u16string_view name, std::u16string_view value) override;

private:
    bool m_readOnly = true;
};

}  // namespace quillon
