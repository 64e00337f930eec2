#pragma once
// Handles the UI thread's messages for a while outside the message loop.
#include <chrono>
#include <functional>

namespace quillon {

// Until done() holds or the time is up; returns done().
bool PumpMessagesUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

}  // namespace quillon
