#pragma once
// The system's headers for the Win32 host, after the toolkit's own: the
// toolkit names its message numbers, styles and text flags as the system does,
// and the system's headers would turn those names into macros. Every file of
// this host includes this one before anything else. It also holds the one
// scale rule every window of the host shares.
#include "platform/window_messages.h"
#include "toolkit/core/canvas.h"
#include "toolkit/core/key_state.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/core/ui_host.h"
#include "toolkit/window/drop_files.h"
#include "toolkit/window/native_window.h"
#include "toolkit/window/window_wnd.h"

#include <windows.h>

#include <algorithm>
#include <commctrl.h>
#include <gdiplus.h>
#include <shellapi.h>

// The toolkit's members of these names, which the system maps to its W functions.
#undef DrawText
#undef FindWindow
#undef SendMessage
#undef PostMessage
#undef GetMonitorInfo
#undef DragQueryFile

namespace quillon {

// Device pixels per toolkit pixel in a window: its monitor's DPI over the system's 96.
inline float DeviceScaleOf(HWND window) {
    const UINT dpi = window ? GetDpiForWindow(window) : 0;
    return dpi > 0 ? static_cast<float>(dpi) / USER_DEFAULT_SCREEN_DPI : 1.0f;
}

}  // namespace quillon
