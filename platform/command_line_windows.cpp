#include <windows.h>
#include <shellapi.h>

#include <memory>

#include "platform/command_line.h"

namespace quillon {
namespace {

struct LocalFreeArray {
    void operator()(wchar_t** words) const { LocalFree(words); }
};

}  // namespace

std::vector<std::u16string> SplitCommandLine(std::u16string_view commandLine) {
    // The system would take an empty text for this program's own name.
    if (commandLine.empty()) return {};
    const std::wstring text(commandLine.begin(), commandLine.end());
    int count = 0;
    const std::unique_ptr<wchar_t*, LocalFreeArray> words(CommandLineToArgvW(text.c_str(), &count));
    if (!words) return {};
    std::vector<std::u16string> split;
    for (int i = 0; i < count; ++i) {
        const std::wstring_view word(words.get()[i]);
        split.emplace_back(word.begin(), word.end());
    }
    return split;
}

std::vector<std::u16string> ProgramArguments() {
    const wchar_t* commandLine = GetCommandLineW();
    std::vector<std::u16string> words =
        SplitCommandLine(std::u16string(reinterpret_cast<const char16_t*>(commandLine)));
    if (!words.empty()) words.erase(words.begin());
    return words;
}

}  // namespace quillon
