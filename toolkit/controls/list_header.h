/*
 * Gives a list its column captions, each reacting to the mouse like a button. The header adds only
 * a class name to the horizontal layout; the items hold the state, pictures and text style that
 * their event handling and painting share.
 */
#pragma once
// The header of a list: a row of items whose widths are the list's columns.
#include "toolkit/controls/layouts.h"
#include "toolkit/controls/state_images.h"

namespace quillon {

class CListHeaderUI : public CHorizontalLayoutUI {
public:
    std::u16string_view GetClass() const override { return u"ListHeaderUI"; }
};

class CListHeaderItemUI : public CControlUI {
public:
    std::u16string_view GetClass() const override { return u"ListHeaderItemUI"; }
    std::uint32_t GetButtonState() const { return m_buttonState; }
    int GetFont() const { return m_font; }
    int GetSepWidth() const { return m_sepWidth; }
    const ImageDesc& GetHotImage() const { return m_images.hot.desc; }
    const ImageDesc& GetPushedImage() const { return m_images.pushed.desc; }
    const ImageDesc& GetSepImage() const { return m_sepImage.desc; }

    void DoEvent(TEventUI& event) override;
    void SetAttribute(std::u16string_view name, std::u16string_view value) override;

protected:
    void PaintStatusImage(UiCanvas& canvas) override;
    void PaintText(UiCanvas& canvas) override;

private:
    void SetState(std::uint32_t state);

    // UISTATE_ bits, changed through SetState so that a new state is repainted.
    std::uint32_t m_buttonState = 0;
    std::uint32_t m_textColor = 0xFF000000;
    int m_font = -1;
    std::uint32_t m_textStyle = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
    // At 0 or below no separator is drawn, even when sepimage is set.
    int m_sepWidth = 0;
    StateImages m_images;
    ImageSlot m_sepImage;
};

}  // namespace quillon
