/*
 * Runs the system's file, folder and message dialogs, translating between the program's UTF-16
 * strings and the zero-terminated wide ones the system takes. Each call maps its owner handle
 * through Owner and returns only when the dialog has closed. For the file dialog, open_file_buffer
 * prepares the filter and interprets the result.
 */
#include "platform/win32/win32_dialogs.h"

#include <commdlg.h>
#include <shlobj.h>

#include <memory>

#include "platform/open_file_buffer.h"

namespace quillon {
namespace {

// Both are UTF-16 here: wchar_t is 16 bits on Windows.
const wchar_t* Wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

// The shell hands over an item list from COM's task allocator, and the caller must free it there.
struct ItemListFree {
    void operator()(ITEMIDLIST* list) const { CoTaskMemFree(list); }
};

}  // namespace

Win32Dialogs::Win32Dialogs(std::function<HWND(WindowHandle)> ownerWindow) : ownerWindow_(std::move(ownerWindow)) {}

HWND Win32Dialogs::Owner(WindowHandle owner) const {
    // The function is tested first because calling an empty std::function throws.
    return owner != NO_WINDOW && ownerWindow_ ? ownerWindow_(owner) : nullptr;
}

std::optional<OpenFileAnswer> Win32Dialogs::OpenFiles(const OpenFileRequest& request) {
    if (request.bufferUnits == 0) return std::nullopt;
    // The dialog structure holds bare pointers, so this and the buffer must stay alive until the
    // call returns.
    const std::u16string filter = OpenFileFilterList(request);
    // Zero-filled: a first unit of zero tells the dialog that there is no initial file name.
    std::u16string buffer(request.bufferUnits, u'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = Owner(request.owner);
    dialog.lpstrFilter = Wide(filter);
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = reinterpret_cast<wchar_t*>(buffer.data());
    // Counted in UTF-16 units, not bytes.
    dialog.nMaxFile = static_cast<DWORD>(buffer.size());
    dialog.lpstrTitle = request.title.empty() ? nullptr : Wide(request.title);
    dialog.lpstrDefExt = request.defaultExtension.empty() ? nullptr : Wide(request.defaultExtension);
    dialog.Flags = request.flags;
    // Cancelled, failed, or an answer longer than the buffer (FNERR_BUFFERTOOSMALL).
    if (!GetOpenFileNameW(&dialog)) return std::nullopt;
    // The whole buffer goes in, not just the text up to the first zero, because several names are
    // separated by zeros.
    return ReadOpenFileBuffer(buffer, dialog.nFileOffset);
}

std::optional<std::u16string> Win32Dialogs::BrowseForFolder(const FolderRequest& request) {
    BROWSEINFOW browse{};
    browse.hwndOwner = Owner(request.owner);
    browse.lpszTitle = request.title.empty() ? nullptr : Wide(request.title);
    browse.ulFlags = request.flags;
    const std::unique_ptr<ITEMIDLIST, ItemListFree> chosen(SHBrowseForFolderW(&browse));
    if (!chosen) return std::nullopt;
    // SHGetPathFromIDListW is given no size and expects room for MAX_PATH units.
    wchar_t path[MAX_PATH] = {};
    // False for an item outside the file system (a printer, the network).
    if (!SHGetPathFromIDListW(chosen.get(), path) || path[0] == L'\0') return std::nullopt;
    return std::u16string(reinterpret_cast<const char16_t*>(path));
}

std::int32_t Win32Dialogs::ShowMessageBox(WindowHandle owner, std::u16string_view text, std::u16string_view caption,
                                          std::uint32_t type) {
    // A view need not end in a zero, which MessageBoxW requires, hence the copies.
    const std::u16string terminatedText(text);
    const std::u16string terminatedCaption(caption);
    return MessageBoxW(Owner(owner), Wide(terminatedText), Wide(terminatedCaption), type);
}

}  // namespace quillon
