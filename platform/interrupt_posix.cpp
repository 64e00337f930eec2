#include "platform/interrupt.h"

#include <atomic>
#include <csignal>

namespace quillon {
namespace {

std::atomic<void (*)()> handler{nullptr};

void OnSignal(int) {
    if (const auto stop = handler.load()) stop();
}

}  // namespace

// A closed terminal (SIGHUP) asks the program to end as SIGTERM does. A signal
// that the program was started with ignored (nohup, a background job) stays ignored.
void CallOnInterrupt(void (*stop)()) {
    handler.store(stop);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {};
        if (sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) continue;
        action = {};
        action.sa_handler = OnSignal;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace quillon
