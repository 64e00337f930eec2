// open_recorder [WHAT...]: stands in for the browser (or any program) that the
// shell would start, so a test sees what was opened. Each run appends one line,
// its arguments joined by spaces (or "(run without arguments)"), in UTF-8, to
// the file that QUILLON_OPENED_LOG names. A window program, as a browser is: a
// console one would take the focus from the window that started it.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const wchar_t* log = _wgetenv(L"QUILLON_OPENED_LOG");
    if (!log) return 2;
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments) return 1;
    std::wstring line;
    for (int i = 1; i < count; ++i) line += (i > 1 ? L" " : L"") + std::wstring(arguments[i]);
    LocalFree(arguments);
    if (count < 2) line = L"(run without arguments)";
    line += L'\n';
    std::string utf8(WideCharToMultiByte(CP_UTF8, 0, line.data(), int(line.size()), nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.data(), int(line.size()), utf8.data(), int(utf8.size()), nullptr, nullptr);
    FILE* out = _wfopen(log, L"ab");
    if (!out) return 1;
    const bool written = std::fwrite(utf8.data(), 1, utf8.size(), out) == utf8.size();
    return std::fclose(out) == 0 && written ? 0 : 1;
}
