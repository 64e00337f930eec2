// window_state CLASS: prints the state of the top-level window of that class
// as the system holds it ("minimised", "maximised", "normal"), or "none";
// what a screen without a window manager cannot show.
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 2;
    const HWND window = FindWindowW(argv[1], nullptr);
    if (!window) std::puts("none");
    else if (IsIconic(window)) std::puts("minimised");
    else if (IsZoomed(window)) std::puts("maximised");
    else std::puts("normal");
    return 0;
}
