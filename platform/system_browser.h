#pragma once
// Opening a web page in the user's own browser, behind an interface of our own
// so the code that asks needs no GUI library and tests can see what was opened.
#include <string_view>

namespace quillon {

class SystemBrowser {
public:
    virtual ~SystemBrowser() = default;
    // Hands the URL to the system; a failure is not reported.
    virtual void OpenUrl(std::u16string_view url) = 0;
};

}  // namespace quillon
