#pragma once
// Why the last failed call into the platform layer failed, in words for the user.
#include <string>

namespace quillon {

// Call right after the failure, before anything else can change the reason.
std::string LastErrorText();

// The reason given when a file must be a regular file and is not.
inline constexpr const char* NOT_A_REGULAR_FILE = "not a regular file (a FIFO, a socket or a device)";

}  // namespace quillon
