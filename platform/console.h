#pragma once
// What the program may do with its standard streams.
#include <cstdio>

namespace quillon {

// True when the stream goes to a terminal that a person watches, not to a file, a pipe or a null device.
bool IsConsole(std::FILE* stream);

}  // namespace quillon
