#pragma once
// A bar between min and max: the fore image stretched over the filled part,
// the text (the caller's, for example a percentage) drawn over it.
#include "toolkit/controls/label.h"

namespace quillon {

class CProgressUI : public CLabelUI {
public:
    CProgressUI();
    std::u16string_view GetClass() const override { return u"ProgressUI"; }

    int GetMinValue() const { return m_min; }
    int GetMaxValue() const { return m_max; }
    int GetValue() const { return m_value; }
    bool IsHorizontal() const { return m_horizontal; }
    void SetMinValue(int value);
    void SetMaxValue(int value);
    // Values outside the range are drawn as its nearest end.
    void SetValue(int value);
    // The filled part for the current value.
    UiRect GetFilledRect() const;

    void SetAttribute(std::u16string_view name, std::u16string_view value) override;

protected:
    void PaintStatusImage(UiCanvas& canvas) override;

private:
    int m_min = 0;
    int m_max = 100;
    int m_value = 0;
    bool m_horizontal = true;
    ImageSlot m_foreImage;
};

}  // namespace quillon
