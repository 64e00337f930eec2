/*
 * Runs one conversion on a thread of its own and reports the outcome by window message.
 */
#include "convert/conversion_worker.h"

#include <thread>

#include "convert/conversion_job.h"
#include "platform/message_post.h"

namespace quillon {

std::int32_t ConversionWorker(ConversionControl* control) {
    const ConversionReport report = RunConversion(*control);
    // `control` is read here for the last time, so it must outlive RunConversion.
    PostWindowMessage(control->notifyWindow, WM_WORKER_NOTIFY, NOTIFY_JOB_END, report.outcome);
    return report.outcome == JOB_OUTCOME_FAILED ? -1 : 0;
}

void StartConversionThread(ConversionControl* control) {
    std::thread(ConversionWorker, control).detach();
}

}  // namespace quillon
