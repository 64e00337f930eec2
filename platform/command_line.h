#pragma once
// The command line of a Windows program, which the system hands over as one
// text: split by the system's own rules (quotation marks, backslashes before
// them), as every Windows program's runtime splits it.
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// Every word of commandLine, the program's name first. Nothing when the system
// cannot split it.
std::vector<std::u16string> SplitCommandLine(std::u16string_view commandLine);

// The words of this process's command line after the program's name.
std::vector<std::u16string> ProgramArguments();

}  // namespace quillon
