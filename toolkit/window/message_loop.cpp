/*
 * Keeps a single quit request and the list of running loops in one static state, and ends those
 * loops through a task on the host. PostQuitMessage raises the pending flag at once and queues the
 * task; ConsumeQuit lowers the flag and makes tasks queued earlier stale. PumpMessagesUntil stands
 * apart: it polls a condition and touches none of that state.
 */
#include "toolkit/window/message_loop.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "toolkit/core/paint_manager.h"
#include "toolkit/core/ui_host.h"
#include "toolkit/window/window_wnd.h"

namespace quillon {
namespace {

struct QuitState {
    std::vector<NestedLoop*> loops;
    bool pending = false;
    std::uint64_t generation = 0;  // a request that was used up is not acted on later
};

QuitState& TheQuitState() {
    static QuitState state;
    return state;
}

}  // namespace

bool IsQuitPending() { return TheQuitState().pending; }

RunningLoop::RunningLoop(NestedLoop& loop) : m_loop(loop) { TheQuitState().loops.push_back(&loop); }

RunningLoop::~RunningLoop() {
    auto& loops = TheQuitState().loops;
    // Removed by address, so loops need not end in the reverse order of their start.
    loops.erase(std::remove(loops.begin(), loops.end(), &m_loop), loops.end());
}

void ConsumeQuit() {
    QuitState& state = TheQuitState();
    state.pending = false;
    // A task queued at generation 3 finds 4 here afterwards and leaves the loops of a later run
    // alone.
    ++state.generation;
}

void PostQuitMessage(int) {
    QuitState& state = TheQuitState();
    UiHost* host = GetUiHost();
    // Without a host nothing becomes pending, as no task could reach the loops.
    if (state.pending || !host) return;
    state.pending = true;
    const std::uint64_t generation = state.generation;
    // Queued behind the messages posted before it, like WM_QUIT.
    host->PostTask([generation] {
        QuitState& current = TheQuitState();
        if (current.generation != generation) return;
        for (NestedLoop* loop : current.loops) loop->Quit();
    });
}

void CPaintManagerUI::MessageLoop() {
    UiHost* host = GetUiHost();
    if (host && !IsQuitPending()) {
        const std::unique_ptr<NestedLoop> loop = host->CreateLoop();
        // Declared after the loop, so it unregisters before the loop is freed.
        RunningLoop running(*loop);
        loop->Run();
    }
    ConsumeQuit();
}

bool PumpMessagesUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + limit;
    UiHost* host = GetUiHost();
    while (!done()) {
        // The cast truncates: 0.6 ms left counts as zero and ends the wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left <= std::chrono::milliseconds::zero() || !host) return false;
        // Waits for the next message, but not past the deadline.
        host->ProcessMessages(std::min(left, std::chrono::milliseconds(50)));
    }
    return true;
}

}  // namespace quillon
