/*
 * Stands in for the window: a registered receiver stores the worker's notifications in posts_, and
 * tests read them back as copies. The mutex guards posts_, since posts may come from the worker's
 * thread. Set the paths and any progress hook first, then call RunHere, or Start followed by
 * WaitForEnd.
 */
#include "tests/convert/worker_harness.h"

#include <stdexcept>

#include "convert/conversion_worker.h"
#include "platform/utf.h"
#include "platform/window_messages.h"

namespace quillon::testing {

WorkerHarness::WorkerHarness() {
    control_.notifyWindow = RegisterMessageReceiver([this](std::uint32_t message, std::uintptr_t kind, std::intptr_t value) {
        if (message != WM_WORKER_NOTIFY) return;
        // The hook runs before the lock is taken, so it may call Posts() or Progress() without
        // deadlock; the value it receives is not in the list yet.
        if (kind == NOTIFY_PROGRESS && onProgress_) onProgress_(value);
        std::lock_guard lock(mutex_);
        posts_.push_back({kind, value});
        changed_.notify_all();
    });
}

WorkerHarness::~WorkerHarness() {
    // A worker still running would post into a gone harness: wait for it first.
    if (started_) WaitForEnd();
    UnregisterMessageReceiver(control_.notifyWindow);
}

void WorkerHarness::SetPaths(const std::filesystem::path& input, const std::filesystem::path& output) {
    if (!SetConversionPath(control_.inputPath, Utf8ToUtf16(input.string())) ||
        !SetConversionPath(control_.outputPath, Utf8ToUtf16(output.string())))
        throw std::invalid_argument("test path does not fit the control record");
}

std::int32_t WorkerHarness::RunHere() { return ConversionWorker(&control_); }

void WorkerHarness::Start() {
    started_ = true;
    StartConversionThread(&control_);
}

bool WorkerHarness::WaitForEnd(std::chrono::seconds timeout) {
    std::unique_lock lock(mutex_);
    // The predicate searches all stored posts, so an end that arrived before this call is found at
    // once.
    return changed_.wait_for(lock, timeout, [this] {
        for (const Post& post : posts_)
            if (post.kind == NOTIFY_JOB_END) return true;
        return false;
    });
}

std::vector<Post> WorkerHarness::Posts() {
    std::lock_guard lock(mutex_);
    return posts_;
}

std::vector<std::intptr_t> WorkerHarness::Progress() {
    std::vector<std::intptr_t> values;
    for (const Post& post : Posts())
        if (post.kind == NOTIFY_PROGRESS) values.push_back(post.value);
    return values;
}

int WorkerHarness::EndCount() {
    int count = 0;
    for (const Post& post : Posts()) count += post.kind == NOTIFY_JOB_END;
    return count;
}

}  // namespace quillon::testing
