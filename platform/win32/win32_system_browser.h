#pragma once
// The system browser through the shell.
#include "platform/system_browser.h"

namespace quillon {

class Win32SystemBrowser : public SystemBrowser {
public:
    // The shell opens whatever it is given, programs and files too: only
    // IsOpenableWebUrl texts get that far.
    void OpenUrl(std::u16string_view url) override;
};

}  // namespace quillon
