/*
 * Passes a web URL to the Windows shell to open, and silently drops any text that IsOpenableWebUrl
 * refuses.
 */
#include "platform/win32/win32_system_browser.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "platform/web_url.h"

namespace quillon {

void Win32SystemBrowser::OpenUrl(std::u16string_view url) {
    if (!IsOpenableWebUrl(url)) return;
    // A string_view need not end in a null, and ShellExecuteW reads up to one.
    const std::u16string terminated(url);
    ShellExecuteW(nullptr, L"open", reinterpret_cast<const wchar_t*>(terminated.c_str()), nullptr, nullptr,
                  SW_SHOWNORMAL);
}

}  // namespace quillon
