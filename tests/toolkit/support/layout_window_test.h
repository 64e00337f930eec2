#pragma once
// A test fixture that opens one layout in a borderless window and closes it again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/toolkit/support/toolkit_test_support.h"
#include "ui/frame/layout_window.h"

namespace quillon::testing {

class LayoutWindowTest : public ::testing::Test {
protected:
    void SetUp() override { UseBuiltInSkin(); }
    void TearDown() override {
        if (window) window->DestroyWindow();
        window.reset();
        FlushDeletes();
    }
    // The window is asked for 600×400; the layout's own size wins.
    CPaintManagerUI& OpenWindow(std::u16string layout, std::uint32_t style, FrameKind kind = FrameKind::DIALOG) {
        window = std::make_unique<LayoutWindow>(std::move(layout), kind);
        window->Create(NO_WINDOW, u"test", style, 0, 0, 0, 600, 400);
        return window->PaintManager();
    }
    std::unique_ptr<LayoutWindow> window;
};

}  // namespace quillon::testing
