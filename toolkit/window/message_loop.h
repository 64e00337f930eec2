#pragma once
// The UI thread's loops: the application's message loop and the modal loops
// nested in it. A quit request ends every loop that runs when it is handled,
// and a loop that starts while one is pending returns at once.
class QEventLoop;

namespace quillon {

bool IsQuitPending();

// Registers a loop for the time it runs, so a quit request reaches it.
class RunningLoop {
public:
    explicit RunningLoop(QEventLoop& loop);
    ~RunningLoop();
    RunningLoop(const RunningLoop&) = delete;
    RunningLoop& operator=(const RunningLoop&) = delete;

private:
    QEventLoop& m_loop;
};

// Called by the application's loop when it returns: the request is used up.
void ConsumeQuit();

}  // namespace quillon
