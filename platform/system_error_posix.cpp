#include "platform/system_error.h"

#include <cerrno>
#include <cstring>

namespace quillon {

// ENXIO is what the system itself answers for special files it cannot open without waiting.
std::string LastErrorText() { return errno == ENXIO ? NOT_A_REGULAR_FILE : std::strerror(errno); }

}  // namespace quillon
