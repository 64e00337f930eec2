#pragma once
// The dialogs and message boxes of the Windows system itself.
#include <windows.h>

#include <functional>

#include "platform/dialogs.h"

namespace quillon {

class Win32Dialogs : public Dialogs {
public:
    // ownerWindow gives the native window of a window handle (null when it has
    // none); without it every dialog is owned by no window. The folder browser
    // needs COM started on the calling thread (single-threaded apartment).
    explicit Win32Dialogs(std::function<HWND(WindowHandle)> ownerWindow = {});

    std::optional<OpenFileAnswer> OpenFiles(const OpenFileRequest& request) override;
    std::optional<std::u16string> BrowseForFolder(const FolderRequest& request) override;
    // A message box shows its text as it is: it knows no markup.
    std::int32_t ShowMessageBox(WindowHandle owner, std::u16string_view text, std::u16string_view caption,
                                std::uint32_t type) override;

private:
    HWND Owner(WindowHandle owner) const;

    std::function<HWND(WindowHandle)> ownerWindow_;
};

}  // namespace quillon
