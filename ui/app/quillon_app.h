#pragma once
// The program from start to end: the skin handed to the toolkit, the one main
// window, the message loop, and a running job finished before the end.
#include <cstdint>
#include <span>

#include "ui/main/frame_wnd.h"

namespace quillon {

struct AppStart {
    FrameServices services;
    std::span<const std::uint8_t> skinZip;  // must outlive every window
    std::span<const std::uint8_t> iconPng;
};

// The exit status: 0 after a quit request, 1 when the main window cannot be made.
int RunQuillon(const AppStart& start);

}  // namespace quillon
