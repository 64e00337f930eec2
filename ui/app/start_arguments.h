#pragma once
// The quillon program's command line: only names of files, which are listed at
// start-up as if they had been dropped on the window ("Open with" in a file
// manager). Anything that looks like an option is refused.
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

namespace quillon {

inline constexpr char QUILLON_USAGE[] = "usage: quillon [FILE.bhd...]";

struct StartArguments {
    std::vector<std::u16string> files;  // absolute, with the platform's separators
    std::optional<std::string> error;   // set for an option, which makes the program refuse to start
};

// arguments: what follows the program's name, after Qt took its own options.
StartArguments ParseStartArguments(const QStringList& arguments);

}  // namespace quillon
