// The system passes arguments in UTF-16; narrow ones would be in the ANSI code
// page, which cannot name most files. Output goes out as UTF-8 bytes: to a file
// or a pipe as they are, to the console with its code page switched for the run.
#include "platform/program_main.h"

#include <windows.h>

#include "platform/utf.h"

namespace {

class ConsoleForUtf8 {
public:
    ConsoleForUtf8() : codePage_(GetConsoleOutputCP()) {
        if (codePage_ != 0) SetConsoleOutputCP(CP_UTF8);
        // Progress lines are redrawn with escape sequences.
        if (GetConsoleMode(errorHandle_, &errorMode_))
            modeChanged_ = SetConsoleMode(errorHandle_, errorMode_ | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
    }
    ~ConsoleForUtf8() {
        if (codePage_ != 0) SetConsoleOutputCP(codePage_);
        if (modeChanged_) SetConsoleMode(errorHandle_, errorMode_);
    }
    ConsoleForUtf8(const ConsoleForUtf8&) = delete;
    ConsoleForUtf8& operator=(const ConsoleForUtf8&) = delete;

private:
    UINT codePage_;  // 0 without a console
    HANDLE errorHandle_ = GetStdHandle(STD_ERROR_HANDLE);
    DWORD errorMode_ = 0;
    bool modeChanged_ = false;
};

}  // namespace

// The console passes "*.bhd" as it is; here the runtime expands it, as a shell does elsewhere.
extern "C" {
int _dowildcard = -1;
}

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(quillon::Utf16ToUtf8(reinterpret_cast<const char16_t*>(argv[i])));
    const ConsoleForUtf8 console;
    return quillon::ProgramMain(arguments);
}
