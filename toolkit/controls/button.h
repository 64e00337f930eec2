#pragma once
// A label that reacts to the mouse: hot while the mouse is over it, pushed
// while pressed, and a "click" notification when released over it.
#include "toolkit/controls/label.h"
#include "toolkit/controls/state_images.h"

namespace quillon {

enum ButtonState : std::uint32_t {
    UISTATE_HOT = 0x01,
    UISTATE_PUSHED = 0x02,
    UISTATE_CAPTURED = 0x04,
};

class CButtonUI : public CLabelUI {
public:
    CButtonUI();
    std::u16string_view GetClass() const override { return u"ButtonUI"; }
    std::uint32_t GetButtonState() const { return m_buttonState; }

    bool Activate() override;
    bool IsTabStop() const override { return true; }
    // Enter and Space click the focused button; a held key clicks once.
    void DoEvent(TEventUI& event) override;
    void SetEnabled(bool enabled) override;
    void SetAttribute(std::u16string_view name, std::u16string_view value) override;

protected:
    void PaintStatusImage(UiCanvas& canvas) override;
    std::uint32_t CurrentTextColor() const override;

private:
    void SetState(std::uint32_t state);

    std::uint32_t m_buttonState = 0;
    std::uint32_t m_hotTextColor = 0;
    std::uint32_t m_pushedTextColor = 0;
    StateImages m_images;
    ImageSlot m_disabledImage;
};

}  // namespace quillon
