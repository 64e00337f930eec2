/*
 * Turns the calling thread's last error code into a phrase: fixed words for a few codes, the
 * system's message for others, the bare number when there is no message.
 */
#include "platform/system_error.h"

#include <windows.h>

#include <memory>

#include "platform/utf.h"

namespace quillon {

std::string LastErrorText() {
    // Read before anything else, since later system calls may overwrite it.
    const DWORD error = GetLastError();
    // The system's own words for these do not say what the user can do about it.
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
        return "the file is open in another program";
    if (error == ERROR_BAD_FILE_TYPE) return NOT_A_REGULAR_FILE;
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
        reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // FormatMessageW allocated the text with LocalAlloc, so LocalFree must release it, on both
    // returns below.
    const std::unique_ptr<wchar_t, decltype(&LocalFree)> owned(text, &LocalFree);
    if (length == 0) return "system error " + std::to_string(error);
    std::u16string_view message(reinterpret_cast<const char16_t*>(text), length);
    while (!message.empty() && (message.back() == u'\n' || message.back() == u'\r' || message.back() == u'.' ||
                                message.back() == u' '))
        message.remove_suffix(1);
    return Utf16ToUtf8(message);
}

}  // namespace quillon
