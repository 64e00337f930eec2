#pragma once
// PostMessage by handle. A window handle is an opaque id that a receiver gets
// when it registers; posting to a handle that is gone does nothing, so threads
// that outlive a window can still post safely.
#include <cstdint>
#include <functional>

namespace quillon {

using WindowHandle = std::uintptr_t;
inline constexpr WindowHandle NO_WINDOW = 0;

// Called on the posting thread; a receiver must only queue the message.
using MessageReceiver = std::function<void(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)>;

WindowHandle RegisterMessageReceiver(MessageReceiver receiver);

// After this returns, the receiver is not called again, not even by a post
// that was in flight on another thread.
void UnregisterMessageReceiver(WindowHandle handle);

// Returns false when no receiver has that handle.
bool PostWindowMessage(WindowHandle handle, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

}  // namespace quillon
