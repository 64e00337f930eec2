#pragma once
// The base of every control: a rectangle that lays itself out, hit-tests,
// paints its background, image, text and border, and reacts to input.
#include <cstdint>
#include <string_view>
#include <vector>

#include "toolkit/core/canvas.h"
#include "toolkit/core/notify.h"
#include "toolkit/core/render.h"
#include "toolkit/ui_types.h"

namespace quillon {

class CPaintManagerUI;

class CControlUI {
public:
    CControlUI();
    virtual ~CControlUI();
    CControlUI(const CControlUI&) = delete;
    CControlUI& operator=(const CControlUI&) = delete;

    virtual std::u16string_view GetClass() const { return u"ControlUI"; }

    const CDuiString& GetName() const { return m_name; }
    void SetName(std::u16string_view name) { m_name = name; }
    virtual const CDuiString& GetText() const { return m_text; }
    virtual void SetText(std::u16string_view text);
    const CDuiString& GetToolTip() const { return m_toolTip; }
    void SetToolTip(std::u16string_view text) { m_toolTip = text; }
    // The toolkit keeps its own copy; the returned buffer lives until the next SetUserData.
    const CDuiString& GetUserData() const { return m_userData; }
    void SetUserData(std::u16string_view data) { m_userData = data; }
    std::uintptr_t GetTag() const { return m_tag; }
    void SetTag(std::uintptr_t tag) { m_tag = tag; }

    bool IsVisible() const { return m_visible; }
    virtual void SetVisible(bool visible);
    bool IsEnabled() const { return m_enabled; }
    virtual void SetEnabled(bool enabled);
    bool IsMouseEnabled() const { return m_mouseEnabled; }
    void SetMouseEnabled(bool enabled) { m_mouseEnabled = enabled; }
    bool IsFloat() const { return m_float; }
    void SetFloat(bool isFloat);
    bool IsContextMenuUsed() const { return m_menu; }

    // Geometry. A fixed width or height of 0 means "share what is left".
    const UiRect& GetPos() const { return m_rcItem; }
    virtual void SetPos(const UiRect& rc);
    const UiRect& GetFloatPos() const { return m_floatPos; }
    std::int32_t GetFixedWidth() const { return m_fixed.cx; }
    std::int32_t GetFixedHeight() const { return m_fixed.cy; }
    void SetFixedWidth(std::int32_t cx);
    void SetFixedHeight(std::int32_t cy);
    UiSize GetMinSize() const { return m_min; }
    UiSize GetMaxSize() const { return m_max; }
    const UiRect& GetPadding() const { return m_padding; }
    virtual UiSize EstimateSize(UiSize available) const;

    std::uint32_t GetBkColor() const { return m_bkColor; }
    void SetBkColor(std::uint32_t argb);
    std::uint32_t GetBkColor2() const { return m_bkColor2; }
    std::uint32_t GetBorderColor() const { return m_borderColor; }
    int GetBorderSize() const { return m_borderSize; }
    UiSize GetBorderRound() const { return m_borderRound; }
    const ImageDesc& GetBkImage() const { return m_bkImage.desc; }

    // Tree.
    virtual void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true);
    CPaintManagerUI* GetManager() const { return m_manager; }
    CControlUI* GetParent() const { return m_parent; }
    virtual CControlUI* FindControlByName(std::u16string_view name);
    // The topmost visible, mouse-enabled control under the point, or null.
    virtual CControlUI* FindControlAt(UiPoint point);
    virtual void DoInit() {}

    // Painting, clipped to the part that needs it.
    virtual void DoPaint(UiCanvas& canvas, const UiRect& dirty);
    virtual void Invalidate();
    void NeedUpdate();

    // Input.
    virtual void DoEvent(TEventUI& event);
    virtual bool Activate();
    // Whether Tab stops here; such a control takes the focus when clicked.
    virtual bool IsTabStop() const { return false; }
    // The visible, enabled tab stops of this subtree in tree order, and keep
    // in its place whatever its state (the focus, to step on from).
    virtual void CollectTabStops(std::vector<CControlUI*>& stops, const CControlUI* keep);
    // Has the keyboard focus while the focus mark is shown.
    bool HasFocusMark() const;

    virtual void SetAttribute(std::u16string_view name, std::u16string_view value);

protected:
    virtual void PaintBkColor(UiCanvas& canvas);
    virtual void PaintBkImage(UiCanvas& canvas);
    virtual void PaintStatusImage(UiCanvas& canvas) { (void)canvas; }
    virtual void PaintText(UiCanvas& canvas) { (void)canvas; }
    virtual void PaintBorder(UiCanvas& canvas);
    // The keyboard focus mark, while this control has the focus and the mark is shown.
    virtual void PaintFocusMark(UiCanvas& canvas);
    void SendNotify(std::u16string_view type, WPARAM wParam = 0, LPARAM lParam = 0);

    CPaintManagerUI* m_manager = nullptr;
    CControlUI* m_parent = nullptr;
    CDuiString m_name;
    CDuiString m_text;
    CDuiString m_toolTip;
    CDuiString m_userData;
    std::uintptr_t m_tag = 0;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_mouseEnabled = true;
    bool m_float = false;
    bool m_menu = false;

    UiRect m_rcItem;
    UiRect m_floatPos;
    UiSize m_fixed;
    UiSize m_min;
    UiSize m_max{9999, 9999};
    UiRect m_padding;

    std::uint32_t m_bkColor = 0;
    std::uint32_t m_bkColor2 = 0;
    std::uint32_t m_borderColor = 0;
    int m_borderSize = 0;
    UiSize m_borderRound;
    ImageSlot m_bkImage;
};

}  // namespace quillon
