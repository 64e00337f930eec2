/*
 * Delivers messages to receivers through one process-wide table keyed by handle. Registering,
 * removing and posting share its mutex, so they run one at a time.
 */
#include "platform/message_post.h"

#include <mutex>
#include <unordered_map>

namespace quillon {
namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<WindowHandle, MessageReceiver> receivers;
    WindowHandle lastHandle = NO_WINDOW;
};

Registry& TheRegistry() {
    // Never destroyed: detached threads may still post while the process exits.
    static Registry* registry = new Registry;
    return *registry;
}

}  // namespace

WindowHandle RegisterMessageReceiver(MessageReceiver receiver) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // Counting up from NO_WINDOW makes the first handle 1, so 0 never names a receiver.
    const WindowHandle handle = ++registry.lastHandle;  // handles are never reused
    registry.receivers.emplace(handle, std::move(receiver));
    return handle;
}

void UnregisterMessageReceiver(WindowHandle handle) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.receivers.erase(handle);
}

bool PostWindowMessage(WindowHandle handle, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const auto it = registry.receivers.find(handle);
    if (it == registry.receivers.end()) return false;
    // The lock is held during the call, which makes unregistering wait for it. A receiver that
    // posts, registers or unregisters from here would lock the same mutex twice.
    it->second(message, wParam, lParam);
    return true;
}

}  // namespace quillon
