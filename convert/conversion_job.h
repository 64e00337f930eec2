#pragma once
// The body of one conversion: parse, create the MP4, copy every frame block.
#include <string>

#include "convert/conversion_control.h"
#include "platform/window_messages.h"

namespace quillon {

inline constexpr std::size_t ENTRY_TABLE_CAPACITY = 16384;
inline constexpr std::size_t MAX_SAMPLE_ENTRIES = ENTRY_TABLE_CAPACITY / 3;  // 5461

struct ConversionReport {
    JobOutcome outcome = JOB_OUTCOME_FAILED;
    std::string failure;  // why the job failed, in UTF-8; empty otherwise
};

// Posts NOTIFY_PROGRESS after each frame block to control.notifyWindow, obeys
// pause and stop, and leaves the output under its final name only when it was
// finished or stopped on request. Does not post NOTIFY_JOB_END.
ConversionReport RunConversion(const ConversionControl& control);

}  // namespace quillon
