#pragma once
// The system browser through Qt's desktop services.
#include "platform/system_browser.h"

namespace quillon {

class QtSystemBrowser : public SystemBrowser {
public:
    void OpenUrl(std::u16string_view url) override;
};

}  // namespace quillon
