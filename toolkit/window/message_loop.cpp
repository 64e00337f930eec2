/*
 * Tracks the event loops running on the UI thread and ends them on a quit request. PostQuitMessage
 * marks the request as pending at once but stops the loops only later, from a queued call.
 * MessageLoop uses the request up when it returns, which clears the way for the next one.
 */
#include "toolkit/window/message_loop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "toolkit/core/paint_manager.h"
#include "toolkit/window/window_wnd.h"

namespace quillon {
namespace {

struct QuitState {
    // Not owned; RunningLoop adds and removes the entries, so it must be destroyed before the loop
    // it names.
    std::vector<QEventLoop*> loops;
    bool pending = false;
    std::uint64_t generation = 0;  // a request that was used up is not acted on later
};

QuitState& TheQuitState() {
    static QuitState state;
    return state;
}

}  // namespace

bool IsQuitPending() { return TheQuitState().pending; }

RunningLoop::RunningLoop(QEventLoop& loop) : m_loop(loop) { TheQuitState().loops.push_back(&loop); }

RunningLoop::~RunningLoop() {
    auto& loops = TheQuitState().loops;
    loops.erase(std::remove(loops.begin(), loops.end(), &m_loop), loops.end());
}

void ConsumeQuit() {
    QuitState& state = TheQuitState();
    state.pending = false;
    ++state.generation;
}

void PostQuitMessage(int) {
    QuitState& state = TheQuitState();
    if (state.pending) return;
    state.pending = true;
    const std::uint64_t generation = state.generation;
    // Queued behind the messages posted before it, like WM_QUIT.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [generation] {
            // If ConsumeQuit ran before this call came up, the numbers differ and newer loops are
            // left alone.
            QuitState& current = TheQuitState();
            if (current.generation != generation) return;
            for (QEventLoop* loop : current.loops) loop->quit();
        },
        Qt::QueuedConnection);
}

void CPaintManagerUI::MessageLoop() {
    if (!IsQuitPending()) {
        QEventLoop loop;
        RunningLoop running(loop);
        loop.exec();
    }
    ConsumeQuit();
}

}  // namespace quillon
