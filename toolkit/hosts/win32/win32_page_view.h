#pragma once
// The web page view of the Win32 host: a child window over part of the
// toolkit window. Where the page cannot be shown it shows the offline text.
#include "toolkit/hosts/win32/win32_api.h"

#include <memory>
#include <string_view>

namespace quillon {

// Null when the system makes no child window.
std::unique_ptr<BrowserView> CreateWin32PageView(HWND parent, std::u16string_view offlineText);

}  // namespace quillon
