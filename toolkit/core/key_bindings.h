#pragma once
// Keys that stand for a control of the window: the key activates the control,
// so it sends the same "click" notification as the mouse would, and the
// window's click handling stays the one place that decides what happens.
#include <span>
#include <string_view>

#include "toolkit/ui_types.h"

namespace quillon {

class CPaintManagerUI;

struct KeyBinding {
    WPARAM key;                    // virtual key of WM_KEYDOWN
    bool control;                  // with Ctrl held, or without
    std::u16string_view whenFocus;  // only while the control of that name has the focus; empty: always
    std::u16string_view target;     // the control activated
};

// For WM_KEYDOWN: true when a binding matched and its control took the activation.
bool ActivateBoundControl(CPaintManagerUI& manager, std::span<const KeyBinding> bindings, WPARAM key);

}  // namespace quillon
