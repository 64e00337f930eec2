#pragma once
// Full paths from what the open-file dialog answers, and folders made ready
// for a name to follow.
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace quillon {

// Each chosen name joined to the dialog's folder, in the dialog's order. An
// answer whose offset points outside it names nothing.
std::vector<std::u16string> ChosenPaths(const OpenFileAnswer& answer);

// The folder, ending in a separator. A missing one is added in the style the
// folder already uses ("\" or "/"), so a POSIX folder never gains a "\".
std::u16string FolderWithSeparator(std::u16string folder);

}  // namespace quillon
