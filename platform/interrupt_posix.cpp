/*
 * Forwards SIGINT and SIGTERM to one stored callback.
 */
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

void CallOnInterrupt(void (*stop)()) {
    // Stored before the signals are hooked, so the first one already finds it.
    handler.store(stop);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
}

}  // namespace quillon
