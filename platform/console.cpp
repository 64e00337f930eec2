#include "platform/console.h"

#include <cstdlib>

namespace quillon {

int ConsoleColumns(std::FILE* stream) {
    if (const int columns = ConsoleWindowColumns(stream); columns > 0) return columns;
    const char* variable = std::getenv("COLUMNS");
    const long columns = variable ? std::strtol(variable, nullptr, 10) : 0;
    return columns > 0 && columns < 10000 ? int(columns) : 80;
}

}  // namespace quillon
