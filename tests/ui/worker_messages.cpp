/*
 * A registered receiver queues worker notifications under a mutex, and PumpUntil takes them off on
 * the caller's thread and feeds them to a ConversionScheduler.
 */
#include "tests/ui/worker_messages.h"

#include "platform/window_messages.h"

namespace quillon::testing {

WorkerMessages::WorkerMessages(std::function<void(std::uintptr_t, std::intptr_t)> onPosted)
    : onPosted_(std::move(onPosted)) {
    handle_ = RegisterMessageReceiver([this](std::uint32_t message, std::uintptr_t kind, std::intptr_t value) {
        if (message != WM_WORKER_NOTIFY) return;
        if (onPosted_) onPosted_(kind, value);
        {
            const std::lock_guard lock(mutex_);
            queue_.push_back({kind, value});
        }
        arrived_.notify_one();
    });
}

WorkerMessages::~WorkerMessages() { UnregisterMessageReceiver(handle_); }

bool WorkerMessages::PumpUntil(ConversionScheduler& scheduler, const std::function<bool()>& done,
                               std::chrono::milliseconds timeout) {
    // Fixed once for the whole call, so the timeout is not started afresh for each message.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        std::unique_lock lock(mutex_);
        if (!arrived_.wait_until(lock, deadline, [this] { return !queue_.empty(); })) return false;
        const Message message = queue_.front();
        queue_.pop_front();
        // Released before the scheduler runs: the receiver takes the same mutex, so a message
        // posted during the handling would otherwise block.
        lock.unlock();
        // As the window would: one message at a time, on this thread.
        scheduler.OnWorkerNotify(message.kind, message.value);
    }
    return true;
}

}  // namespace quillon::testing
