#pragma once
// A stand-in for the main window's message queue: workers post to it from
// their threads, and the test thread hands the messages to the scheduler.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "platform/message_post.h"
#include "ui/jobs/conversion_scheduler.h"

namespace quillon::testing {

class WorkerMessages {
public:
    // onPosted runs on the posting thread, before the message is queued.
    explicit WorkerMessages(std::function<void(std::uintptr_t kind, std::intptr_t value)> onPosted = {});
    ~WorkerMessages();
    WorkerMessages(const WorkerMessages&) = delete;
    WorkerMessages& operator=(const WorkerMessages&) = delete;

    WindowHandle Handle() const { return handle_; }

    // Hands queued WM_WORKER_NOTIFY messages to the scheduler, in the order
    // posted, until done() holds; false when it still does not after timeout.
    bool PumpUntil(ConversionScheduler& scheduler, const std::function<bool()>& done,
                   std::chrono::milliseconds timeout = std::chrono::seconds(60));

private:
    struct Message {
        std::uintptr_t kind;
        std::intptr_t value;
    };

    std::function<void(std::uintptr_t, std::intptr_t)> onPosted_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<Message> queue_;
    WindowHandle handle_ = NO_WINDOW;
};

}  // namespace quillon::testing
