#pragma once
// Whether what a tool wrote to standard output got there.
#include <string_view>

namespace quillon {

// Writes `text` and passes it on at once (a report line that scripts wait for).
void WriteStandardOutputNow(std::string_view text);

// Flushes standard output. False, with a line on standard error, when any of
// it was lost (a full disk, a closed descriptor): the tool must then not end
// as if it had succeeded.
bool FlushStandardOutput(const char* program);

}  // namespace quillon
