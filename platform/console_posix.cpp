/*
 * Answers through isatty, which needs the descriptor behind the stream.
 */
#include "platform/console.h"

#include <unistd.h>

namespace quillon {

bool IsConsole(std::FILE* stream) { return isatty(fileno(stream)) != 0; }

}  // namespace quillon
