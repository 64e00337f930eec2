/*
 * Looks up a pressed key in a table of bindings and activates the control named by the first entry
 * that matches. Ctrl and Alt are read from the state set for the key message being handled.
 */
#include "toolkit/core/key_bindings.h"

#include "platform/window_messages.h"
#include "toolkit/controls/control.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/core/key_state.h"

namespace quillon {

bool ActivateBoundControl(CPaintManagerUI& manager, std::span<const KeyBinding> bindings, WPARAM key) {
    const bool control = GetKeyState(VK_CONTROL) < 0;
    // Alt combinations belong to the window system.
    if (GetKeyState(VK_MENU) < 0) return false;
    for (const KeyBinding& binding : bindings) {
        if (binding.key != key || binding.control != control) continue;
        if (!binding.whenFocus.empty()) {
            const CControlUI* focus = manager.GetFocus();
            if (!focus || focus->GetName() != binding.whenFocus) continue;
        }
        CControlUI* target = manager.FindControl(binding.target);
        // The first match ends the search, even when its control is absent or refuses.
        return target && target->Activate();
    }
    return false;
}

}  // namespace quillon
