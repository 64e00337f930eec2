#pragma once
// The program from start to end: the skin handed to the toolkit, the one main
// window, the message loop, and a running job finished before the end.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ui/main/frame_wnd.h"

namespace quillon {

struct AppStart {
    FrameServices services;
    std::span<const std::uint8_t> skinZip;  // must outlive every window
    std::span<const std::uint8_t> iconPng;
    // Listed once the window exists, as a drop of these files would list them.
    std::vector<std::u16string> files;
};

// The exit status: 0 after a quit request, 1 when the main window cannot be made.
int RunQuillon(const AppStart& start);

}  // namespace quillon
