// The quillon window program on Windows. It takes names of files to list, and no options.
#include "skin/skin_package.h"
#include "skin/skin_resources.h"
#include "toolkit/hosts/win32/win32_host.h"
#include "toolkit/hosts/win32/win32_window.h"
#include "ui/app/quillon_app.h"

#include <ole2.h>

#include "platform/command_line.h"
#include "platform/win32/win32_dialogs.h"
#include "platform/win32/win32_system_browser.h"

namespace {

// The folder browser and the page view need OLE on the UI thread.
class OleSession {
public:
    OleSession() : m_started(SUCCEEDED(OleInitialize(nullptr))) {}
    ~OleSession() {
        if (m_started) OleUninitialize();
    }
    OleSession(const OleSession&) = delete;
    OleSession& operator=(const OleSession&) = delete;

private:
    bool m_started;
};

// As a drop names them: whole paths from the drive's root.
std::u16string FullPath(const std::u16string& name) {
    const auto* wide = reinterpret_cast<const WCHAR*>(name.c_str());
    const DWORD needed = GetFullPathNameW(wide, 0, nullptr, nullptr);
    if (needed == 0) return name;
    std::u16string full(needed, u'\0');
    const DWORD length = GetFullPathNameW(wide, needed, reinterpret_cast<WCHAR*>(full.data()), nullptr);
    if (length == 0 || length >= needed) return name;
    full.resize(length);
    return full;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const OleSession ole;
    quillon::Win32SystemBrowser browser;
    quillon::Win32Host host(APP_ICON_RESOURCE, browser);
    std::vector<std::u16string> files;
    for (const std::u16string& argument : quillon::ProgramArguments()) {
        if (!argument.empty() && argument.front() == u'-') {
            // A window program has no terminal to tell.
            const std::u16string text = u"unknown option '" + argument + u"'\r\nusage: quillon [FILE.bhd...]";
            MessageBoxW(nullptr, reinterpret_cast<const WCHAR*>(text.c_str()), L"Quillon", MB_OK | MB_ICONERROR);
            return 2;
        }
        files.push_back(FullPath(argument));
    }
    quillon::Win32Dialogs dialogs([](quillon::WindowHandle handle) -> HWND {
        const quillon::CWindowWnd* window = quillon::CWindowWnd::FromHandle(handle);
        return window ? quillon::Win32HandleOf(*window) : nullptr;
    });
    return quillon::RunQuillon({
        .services = {.dialogs = dialogs, .browser = browser},
        .skinZip = quillon::SkinPackage(),
        .iconPng = {},  // the icon resource, which every window class shows
        .files = std::move(files),
    });
}
