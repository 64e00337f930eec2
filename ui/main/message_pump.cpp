#include "ui/main/message_pump.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

namespace quillon {

bool PumpMessagesUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const QDeadlineTimer deadline(limit);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        // Waits for the next message, but not past the deadline.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, int(std::min<qint64>(deadline.remainingTime(), 50)));
    }
    return true;
}

}  // namespace quillon
