#pragma once
// Runs the conversion worker the way the window does and collects what it posts.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <vector>

#include "convert/conversion_control.h"
#include "platform/message_post.h"

namespace quillon::testing {

struct Post {
    std::uintptr_t kind;
    std::intptr_t value;
    bool operator==(const Post&) const = default;
};

class WorkerHarness {
public:
    WorkerHarness();
    ~WorkerHarness();

    // Fills the control record; the paths must fit it.
    void SetPaths(const std::filesystem::path& input, const std::filesystem::path& output);
    ConversionControl& Control() { return control_; }
    // Called on the worker's thread with each progress value, before the worker
    // looks at the state again: a deterministic moment to pause or stop it.
    void OnProgress(std::function<void(std::intptr_t)> hook) { onProgress_ = std::move(hook); }

    // Runs the worker on this thread.
    std::int32_t RunHere();
    // Starts the worker on its own thread, as the window does.
    void Start();
    // Waits until NOTIFY_JOB_END arrived; false on timeout.
    bool WaitForEnd(std::chrono::seconds timeout = std::chrono::seconds(60));

    std::vector<Post> Posts();
    std::vector<std::intptr_t> Progress();
    int EndCount();

private:
    ConversionControl control_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Post> posts_;
    bool started_ = false;
    std::function<void(std::intptr_t)> onProgress_;
};

}  // namespace quillon::testing
