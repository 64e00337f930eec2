#pragma once
// Why the last failed call into the platform layer failed, in words for the user.
#include <string>

namespace quillon {

// Call right after the failure, before anything else can change the reason.
std::string LastErrorText();

}  // namespace quillon
