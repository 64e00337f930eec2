#include "platform/console.h"

#include <io.h>
#include <windows.h>

namespace quillon {

// _isatty is true for the null device too; only a console has a console mode.
bool IsConsole(std::FILE* stream) {
    DWORD mode = 0;
    return GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))), &mode) != 0;
}

}  // namespace quillon
