#include "cli/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quillon {
namespace {

// Why the first write failed: later calls find the stream's error flag, not the reason.
int firstError = 0;

void Flush() {
    if (std::fflush(stdout) != 0 && firstError == 0) firstError = errno;
}

}  // namespace

void WriteStandardOutputNow(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    Flush();
}

bool FlushStandardOutput(const char* program) {
    Flush();
    if (firstError == 0 && !std::ferror(stdout)) return true;
    if (firstError == 0) std::fprintf(stderr, "%s: cannot write to standard output\n", program);
    else std::fprintf(stderr, "%s: cannot write to standard output: %s\n", program, std::strerror(firstError));
    return false;
}

}  // namespace quillon
