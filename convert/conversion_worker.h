#pragma once
// Converts one .bhd recording into one .mp4 file by stream copy.
#include <cstdint>

#include "convert/conversion_control.h"

namespace quillon {

// The thread routine of one job. Posts NOTIFY_PROGRESS after each frame block
// and exactly one NOTIFY_JOB_END to control->notifyWindow as its last act.
// Returns 0 after a finished or stopped job, -1 after a failed one.
std::int32_t ConversionWorker(ConversionControl* control);

// Starts ConversionWorker on a detached thread.
void StartConversionThread(ConversionControl* control);

}  // namespace quillon
