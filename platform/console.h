#pragma once
// What the program may do with its standard streams.
#include <cstdio>

namespace quillon {

// True when the stream goes to a terminal that a person watches, not to a file, a pipe or a null device.
bool IsConsole(std::FILE* stream);

// How many columns a line on the stream's terminal has, as it is now: the
// terminal's own word, else the COLUMNS variable, else 80.
int ConsoleColumns(std::FILE* stream);
// The terminal's own word alone; 0 when it gives none.
int ConsoleWindowColumns(std::FILE* stream);

}  // namespace quillon
