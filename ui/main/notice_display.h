#pragma once
// The update and support notices that the maker's notice document asks for,
// shown once the notice thread has filled NoticeInfo.
#include <functional>
#include <string_view>

#include "notice/notice_info.h"
#include "platform/dialogs.h"
#include "platform/system_browser.h"

namespace quillon {

// Shown when the document names a version above this one (compared as 32-bit floats).
inline constexpr float NOTICE_UPDATE_THRESHOLD = 0.9f;

// True for an absolute http or https URL (the scheme in any case). Nothing
// else from the document is handed to the system: no files, no programs.
bool HasWebScheme(std::u16string_view url);

// The update box, then the support box, each followed by its page when the
// page is a web URL. Each box is modal, so the second waits for the first.
// Once quitting() holds (the user quit while a box was open), nothing more is
// shown or opened.
void ShowNotices(const NoticeInfo& info, WindowHandle owner, Dialogs& dialogs, SystemBrowser& browser,
                 const std::function<bool()>& quitting = [] { return false; });

}  // namespace quillon
