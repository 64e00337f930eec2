#pragma once
// A window handle for tests that records the NOTIFY_NOTICE values posted to it.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/message_post.h"
#include "platform/window_messages.h"

namespace quillon::test {

class NoticePosts {
public:
    NoticePosts()
        : window_(RegisterMessageReceiver([this](std::uint32_t message, std::uintptr_t kind, std::intptr_t value) {
              if (message != WM_WORKER_NOTIFY || kind != NOTIFY_NOTICE) return;
              std::lock_guard lock(mutex_);
              values_.push_back(value);
              arrived_.notify_all();
          })) {}
    ~NoticePosts() { UnregisterMessageReceiver(window_); }
    NoticePosts(const NoticePosts&) = delete;
    NoticePosts& operator=(const NoticePosts&) = delete;

    WindowHandle Window() const { return window_; }

    std::vector<std::intptr_t> Values() const {
        std::lock_guard lock(mutex_);
        return values_;
    }

    // The first value posted, waiting at most limit for it.
    std::optional<std::intptr_t> WaitForFirst(std::chrono::seconds limit) {
        std::unique_lock lock(mutex_);
        if (!arrived_.wait_for(lock, limit, [this] { return !values_.empty(); })) return std::nullopt;
        return values_.front();
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::intptr_t> values_;
    WindowHandle window_;
};

}  // namespace quillon::test
