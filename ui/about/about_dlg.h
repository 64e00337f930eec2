#pragma once
// The about window: a few lines on how the program works, the maker's page,
// and three buttons that all close it.
#include "toolkit/toolkit.h"

namespace quillon {

extern const char16_t ABOUT_TEXT[];
inline constexpr WPARAM ABOUT_CLOSE_CODE = 1;

class CAboutDlg : public CWindowWnd, public INotifyUI {
public:
    const char16_t* GetWindowClassName() const override { return u"UIAboutFrame"; }
    std::uint32_t GetClassStyle() const override { return CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS; }
    LRESULT HandleMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(WindowHandle window) override;
    void Notify(TNotifyUI& msg) override;

    CPaintManagerUI& PaintManager() { return paintManager; }

private:
    LRESULT OnCreate();

    CPaintManagerUI paintManager;
    CControlUI* textLabel = nullptr;
};

// Opens a fresh about window over owner and returns once it is gone, with the
// code it was closed with (ABOUT_CLOSE_CODE from its buttons).
WPARAM ShowAboutWindow(CWindowWnd& owner);

}  // namespace quillon
