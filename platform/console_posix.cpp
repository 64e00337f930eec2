#include "platform/console.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace quillon {

bool IsConsole(std::FILE* stream) { return isatty(fileno(stream)) != 0; }

int ConsoleWindowColumns(std::FILE* stream) {
    struct winsize size {};
    return ioctl(fileno(stream), TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

}  // namespace quillon
