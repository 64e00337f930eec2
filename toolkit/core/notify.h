#pragma once
// Notifications that controls send to the window (INotifyUI), and the input
// events that the paint manager hands to controls (TEventUI).
#include <cstdint>

#include "toolkit/ui_types.h"

namespace quillon {

class CControlUI;

struct TNotifyUI {
    CDuiString sType;  // "click", "windowinit", "itemselect", "headerclick", "menu", ...
    CControlUI* pSender = nullptr;
    std::uint32_t dwTimestamp = 0;
    UiPoint ptMouse;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

class INotifyUI {
public:
    virtual void Notify(TNotifyUI& msg) = 0;

protected:
    ~INotifyUI() = default;
};

enum class UiEvent {
    MouseEnter,
    MouseLeave,
    MouseMove,
    ButtonDown,
    ButtonUp,
    DoubleClick,
    RightButtonDown,
    ScrollWheel,  // wParam: wheel delta, positive away from the user
    CancelMode,   // the press in progress is abandoned (a window move took over)
    KeyDown,      // to the focused control; wParam: virtual key, lParam: key data of WM_KEYDOWN
};

struct TEventUI {
    UiEvent type = UiEvent::MouseMove;
    CControlUI* pSender = nullptr;
    UiPoint ptMouse;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

}  // namespace quillon
