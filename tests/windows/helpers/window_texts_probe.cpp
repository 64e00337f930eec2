// window_texts_probe CAPTION: finds the shown top-level window with that caption
// (a message box of another program, say) and prints, one per line in UTF-8,
// the class and caption of its owner and then the class and text of each of its
// child windows. Exits with 1 when no such window is shown.
#include <windows.h>

#include <cstdio>
#include <iterator>
#include <string>

#include "platform/program_main.h"
#include "platform/utf.h"

namespace quillon {
namespace {

std::string Text(HWND window) {
    std::wstring text(GetWindowTextLengthW(window) + 1, L'\0');
    text.resize(GetWindowTextW(window, text.data(), int(text.size())));
    return Utf16ToUtf8(std::u16string(text.begin(), text.end()));
}

std::string ClassOf(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, int(std::size(name)));
    return Utf16ToUtf8(reinterpret_cast<const char16_t*>(name));
}

void PrintWindow(const char* role, HWND window) {
    std::printf("%s %s: %s\n", role, ClassOf(window).c_str(), Text(window).c_str());
}

struct Search {
    std::string caption;
    HWND found = nullptr;
};

BOOL CALLBACK Match(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<Search*>(context);
    if (!IsWindowVisible(window) || Text(window) != search.caption) return TRUE;
    search.found = window;
    return FALSE;
}

BOOL CALLBACK PrintChild(HWND child, LPARAM) {
    PrintWindow("child", child);
    return TRUE;
}

}  // namespace

int ProgramMain(const std::vector<std::string>& arguments) {
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: window_texts_probe CAPTION\n");
        return 2;
    }
    Search search{arguments[0]};
    EnumWindows(Match, reinterpret_cast<LPARAM>(&search));
    if (!search.found) return 1;
    if (HWND owner = GetWindow(search.found, GW_OWNER)) PrintWindow("owner", owner);
    EnumChildWindows(search.found, PrintChild, 0);
    return 0;
}

}  // namespace quillon
