#pragma once
// One per window: owns the control tree built from a layout, lays it out,
// paints it, turns mouse messages into control events and "click"
// notifications, and keeps the window attributes of the layout. The static
// part holds what every window shares: the resource source and the font face
// fallback.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/message_post.h"
#include "toolkit/core/canvas.h"
#include "toolkit/core/notify.h"
#include "toolkit/ui_types.h"

namespace quillon {

class CControlUI;
class CWindowWnd;

// The program's module; only stored, as the toolkit needs nothing else from it.
using InstanceHandle = const void*;

// lParam of WM_PAINT as the window host sends it.
struct PaintRequest {
    UiCanvas& canvas;
    UiRect dirty;
};

class CPaintManagerUI {
public:
    CPaintManagerUI();
    ~CPaintManagerUI();
    CPaintManagerUI(const CPaintManagerUI&) = delete;
    CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;

    static void SetInstance(InstanceHandle instance);
    static InstanceHandle GetInstance();
    // The folder of the program's file, with a trailing separator.
    static CDuiString GetInstancePath();
    static void SetResourcePath(std::u16string_view path);
    static const CDuiString& GetResourcePath();
    // Layouts and images are read from this zip; the bytes are not copied and
    // must outlive every window. Null or empty: read from the resource path.
    static void SetResourceZip(const void* data, std::size_t size);
    static std::optional<std::vector<std::uint8_t>> LoadResource(std::u16string_view name);
    // Runs the UI thread's messages until PostQuitMessage.
    static void MessageLoop();

    void Init(WindowHandle window);
    WindowHandle GetPaintWindow() const { return m_window; }
    CWindowWnd* GetWindow() const;

    // Takes ownership of the tree; a tree attached before is destroyed.
    bool AttachDialog(CControlUI* root);
    CControlUI* GetRoot() const { return m_root.get(); }
    void AddNotifier(INotifyUI* notifier);
    void RemoveNotifier(INotifyUI* notifier);
    void SendNotify(CControlUI* sender, std::u16string_view type, WPARAM wParam = 0, LPARAM lParam = 0);

    // By layout name, compared exactly.
    CControlUI* FindControl(std::u16string_view name) const;
    // The topmost visible, mouse-enabled control under a client point, or null.
    CControlUI* FindControl(UiPoint point) const;

    // Window attributes of the layout.
    void SetInitSize(std::int32_t cx, std::int32_t cy);
    UiSize GetInitSize() const { return m_initSize; }
    const UiRect& GetCaptionRect() const { return m_caption; }
    void SetCaptionRect(const UiRect& rect) { m_caption = rect; }
    const UiSize& GetRoundCorner() const { return m_roundCorner; }
    void SetRoundCorner(std::int32_t cx, std::int32_t cy) { m_roundCorner = {cx, cy}; }
    const UiRect& GetSizeBox() const { return m_sizeBox; }
    void SetSizeBox(const UiRect& rect) { m_sizeBox = rect; }
    const UiSize& GetMinInfo() const { return m_minInfo; }
    void SetMinInfo(std::int32_t cx, std::int32_t cy) { m_minInfo = {cx, cy}; }

    // The layout's font table; an index outside it gives the default font.
    int AddFont(std::u16string_view face, int pixelSize, bool bold, bool underline, bool italic);
    int GetFontCount() const { return static_cast<int>(m_fonts.size()); }
    const UiFont& GetFont(int index) const;
    void SetDefaultFont(std::u16string_view face, int pixelSize, bool bold, bool underline, bool italic);
    // A size of 0 or less gives the default size.
    static UiFont MakeFont(std::u16string_view face, int pixelSize, bool bold, bool underline, bool italic);

    // Decoded once by the host; null when the skin has no such image or no host reads it.
    const UiPicture* GetImage(std::u16string_view name);

    void Invalidate();
    void Invalidate(const UiRect& rect);
    void NeedUpdate() { m_updateNeeded = true; }
    // Lays the tree out over the client area when something changed.
    void UpdateLayout();
    UiSize GetClientSize() const;
    void Render(UiCanvas& canvas, const UiRect& dirty);

    // Handles the toolkit's part of a message; true when the message is done.
    bool MessageHandler(std::uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // Keyboard focus: key messages go to this control. A click moves it to the
    // tab stop clicked; Tab and Shift+Tab move it along the tab stops.
    CControlUI* GetFocus() const { return m_focus; }
    void SetFocus(CControlUI* control);
    // To the next (or previous) visible, enabled tab stop in tree order, round the end.
    bool SetNextTabControl(bool forward = true);
    // The mark is drawn once the keyboard moved the focus, and hidden again by a click.
    bool IsFocusMarkShown() const { return m_focusMarkShown; }

    CControlUI* GetHotControl() const { return m_hot; }
    CControlUI* GetCapturedControl() const { return m_captured; }
    // Forgets a control that is going away.
    void ReapObjects(CControlUI* control);

private:
    void OnMouseMove(UiPoint point);
    void OnButtonDown(UiPoint point, bool doubleClick);
    void OnButtonUp(UiPoint point);
    void OnRightButtonDown(UiPoint point);
    void OnWheel(UiPoint point, int delta);
    void OnHover(UiPoint point);
    void OnKeyDown(WPARAM key, LPARAM keyData);
    void ShowFocusMark(bool shown);
    void CancelInput();
    void DeliverEvent(CControlUI* control, UiEvent type, UiPoint point, WPARAM wParam = 0, LPARAM lParam = 0);

    WindowHandle m_window = NO_WINDOW;
    std::unique_ptr<CControlUI> m_root;
    std::vector<INotifyUI*> m_notifiers;
    bool m_updateNeeded = false;
    bool m_firstPaintDone = false;
    UiSize m_layoutSize;

    UiSize m_initSize;
    UiRect m_caption;
    UiSize m_roundCorner;
    UiRect m_sizeBox;
    UiSize m_minInfo;

    std::vector<UiFont> m_fonts;
    UiFont m_defaultFont;
    std::unordered_map<CDuiString, std::unique_ptr<UiPicture>> m_images;

    CControlUI* m_hot = nullptr;
    CControlUI* m_captured = nullptr;
    CControlUI* m_focus = nullptr;
    bool m_focusMarkShown = false;
};

}  // namespace quillon
