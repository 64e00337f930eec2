// command_line_probe LINES_FILE [WORD...]
// Prints the words of its own command line after the program's name, then,
// for each line of LINES_FILE (UTF-8), the words SplitCommandLine finds in it:
// one output line per command line, words separated by the unit separator 0x1F.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/path_text.h"
#include "platform/utf.h"

namespace {

void PrintWords(const std::vector<std::u16string>& words) {
    std::string line;
    for (std::size_t i = 0; i < words.size(); ++i) line += (i ? "\x1f" : "") + quillon::Utf16ToUtf8(words[i]);
    std::printf("%s\n", line.c_str());
}

}  // namespace

// The window program's way in: no wmain, the words come from the system's command line.
int main() {
    const std::vector<std::u16string> arguments = quillon::ProgramArguments();
    if (arguments.empty()) {
        std::fprintf(stderr, "usage: command_line_probe LINES_FILE [WORD...]\n");
        return 2;
    }
    PrintWords(arguments);
    std::ifstream lines(quillon::PathFromUtf8(quillon::Utf16ToUtf8(arguments[0])), std::ios::binary);
    for (std::string line; std::getline(lines, line);) PrintWords(quillon::SplitCommandLine(quillon::Utf8ToUtf16(line)));
    return 0;
}
