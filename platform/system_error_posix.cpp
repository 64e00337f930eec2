/*
 * Turns the current errno into the C library's message text.
 */
#include "platform/system_error.h"

#include <cerrno>
#include <cstring>

namespace quillon {

std::string LastErrorText() { return std::strerror(errno); }

}  // namespace quillon
