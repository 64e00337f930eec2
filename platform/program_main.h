#pragma once
// Each command-line program defines ProgramMain; the platform's own entry point
// calls it with the arguments after the program's name, in UTF-8 whatever the
// system passed, once the console is ready to show UTF-8 text.
#include <string>
#include <vector>

namespace quillon {

int ProgramMain(const std::vector<std::string>& arguments);

}  // namespace quillon
