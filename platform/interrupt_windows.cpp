#include "platform/interrupt.h"

#include <windows.h>

#include <atomic>

namespace quillon {
namespace {

std::atomic<void (*)()> handler{nullptr};

BOOL WINAPI OnConsoleEvent(DWORD event) {
    const auto stop = handler.load();
    if (!stop) return FALSE;
    stop();
    // On these the system ends the process as soon as this returns: hold it
    // while the program closes its files, up to the few seconds it is given.
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) Sleep(INFINITE);
    return TRUE;
}

}  // namespace

void CallOnInterrupt(void (*stop)()) {
    handler.store(stop);
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

}  // namespace quillon
