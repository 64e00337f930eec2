#pragma once
// One conversion job as the job list holds it: the input path and its status.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quillon {

enum JobStatus : std::int32_t {
    JOB_WAITING = 0,
    JOB_CONVERTING = 1,
    JOB_DONE = 2,
    JOB_FAILED = 3,
};

inline constexpr std::size_t JOB_PATH_CAPACITY = 512;  // UTF-16 units, terminator included

struct JobRecord {
    char16_t path[JOB_PATH_CAPACITY] = {};
    JobStatus status = JOB_WAITING;
};

// The status column's text; empty for a value that is no JobStatus.
std::u16string_view StatusText(JobStatus status);

// The record's path up to its terminator.
std::u16string_view PathOf(const JobRecord& record);

}  // namespace quillon
