#pragma once
// The UI thread's loops: the application's message loop and the modal loops
// nested in it. A quit request ends every loop that runs when it is handled,
// and a loop that starts while one is pending returns at once.
#include <chrono>
#include <functional>

namespace quillon {

class NestedLoop;

bool IsQuitPending();

// Registers a loop for the time it runs, so a quit request reaches it.
class RunningLoop {
public:
    explicit RunningLoop(NestedLoop& loop);
    ~RunningLoop();
    RunningLoop(const RunningLoop&) = delete;
    RunningLoop& operator=(const RunningLoop&) = delete;

private:
    NestedLoop& m_loop;
};

// Called by the application's loop when it returns: the request is used up.
void ConsumeQuit();

// Handles the UI thread's messages outside the loops until done() holds or
// the time is up; returns done().
bool PumpMessagesUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

}  // namespace quillon
