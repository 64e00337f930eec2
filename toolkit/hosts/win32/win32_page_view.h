#pragma once
// The web page view of the Win32 host: a child window over part of the
// toolkit window with the system's browser component in it. Where there is no
// such component or the page does not come, it shows the offline text; links
// followed on the page open in the system's browser.
#include "toolkit/hosts/win32/win32_api.h"

#include <memory>
#include <string_view>

#include "platform/system_browser.h"

namespace quillon {

// Null when the system makes no child window.
std::unique_ptr<BrowserView> CreateWin32PageView(HWND parent, std::u16string_view offlineText, SystemBrowser& links);

}  // namespace quillon
